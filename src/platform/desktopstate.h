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

// Space a window keeps for itself along a screen edge, in the window system's
// pixels from the edge of the whole display, and where along that edge it lies.
struct ScreenEdgeReservation {
    int left = 0, right = 0, top = 0, bottom = 0;
    int from = 0, to = 0;
    bool isEmpty() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    bool operator==(const ScreenEdgeReservation &) const = default;
};

// Where the window system lets a window keep an edge free of maximised windows (X11).
bool CanReserveScreenEdge();
// Sets the window's reservation (_NET_WM_STRUT_PARTIAL); an empty one removes it.
void ReserveScreenEdge(QWidget *window, const ScreenEdgeReservation &edge);
// Whether windows can be translucent: a compositing manager runs.
bool CompositorRunning();
