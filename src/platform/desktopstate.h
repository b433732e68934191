#pragma once

class QWidget;

// Window-manager states that Qt has no API for. Where the window system has no
// such state these do nothing.

// Keeps the window off the task bar.
void SetSkipTaskbar(QWidget *window, bool skip);
// Keeps the window out of the pager and the window switcher: the program's
// entry in the system's task list.
void SetSkipPager(QWidget *window, bool skip);

// The program's entry in the system's task list covers all its windows: applies
// the choice to every window shown now, and to each window as it is shown later.
void ApplyTaskListVisibility(bool listed);
