#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>

#include <cstdint>

// Window-manager states that Qt has no API for. Where the window system has no
// such state these do nothing.

// Keeps the window off the task bar.
void SetSkipTaskbar(QWidget *window, bool skip);
// Keeps the window out of the pager and the window switcher: the program's
// entry in the system's task list.
void SetSkipPager(QWidget *window, bool skip);

// Tells of the window manager's replies about the program's windows, as property
// changes on them (X11): it has taken a window on or let it go (WM_STATE), it has
// framed a window (_NET_FRAME_EXTENTS). Each signal comes once Qt has read the
// change itself. Where the window system has no such properties nothing is said.
class WindowManagerWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowManagerWatch(QObject *parent = nullptr);
    ~WindowManagerWatch() override;

    // Whether the signals can come at all (an X11 session).
    bool watching() const { return m_frameExtents != 0; }
    // Whether the window manager says it tells the frames it puts around windows.
    bool tellsFrames() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void managedChanged(WId window);
    void frameChanged(WId window);

private:
    uint32_t m_wmState = 0;
    uint32_t m_frameExtents = 0;
};

// The program's entry in the system's task list covers all its windows: the
// choice applies to every window shown now, and to each window the window
// manager takes on later (a window manager reads the states when it maps a
// window, and may map one before the program has set them).
class TaskListVisibility : public QObject {
public:
    explicit TaskListVisibility(QObject *parent = nullptr);
    void setListed(bool listed);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    WindowManagerWatch m_watch;
    bool m_listed = true;
};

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
