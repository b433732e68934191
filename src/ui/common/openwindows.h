#pragma once

class QWidget;

// The program's windows in the order they were opened, so that closing the
// main window can close the others newest first.
void RegisterOpenWindow(QWidget *window);
void CloseOtherWindows(QWidget *except);
