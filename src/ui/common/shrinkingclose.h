#pragma once

#include <QList>
#include <QRect>

#include <functional>

class QWidget;

// The regions a window passes through as it shrinks away: each step pulls every
// side in by 10 pixels until the height is used up. Coordinates are relative
// to the window's outer top-left corner.
struct ShrinkStep {
    int left, top, right, bottom;
    bool operator==(const ShrinkStep &) const = default;
};
QList<ShrinkStep> ShrinkSteps(int outerWidth, int outerHeight);

// The outline a window shrinks away in.
enum class ShrinkShape { Ellipse, Rectangle };

// Closes a window, first shrinking it away when the shrinking close is on. The
// shrink runs on the event loop, a step every 10 ms, ignoring the window's
// input; the window ends closed, at once when there is nothing to shrink.
void ShrinkAndClose(QWidget *window, ShrinkShape shape = ShrinkShape::Ellipse);

// Ignores the mouse and keys on a window and its controls from now until it is
// closed, for close steps that take a while.
void IgnoreInputWhileClosing(QWidget *window);

// Closes a window at once, without the shrink.
void CloseAtOnce(QWidget *window);

// Windows route every close request through these, so that the close steps and
// the shrink run once per close, however many requests arrive.
enum class CloseRequest {
    Run,    // a fresh request: run the window's close steps, then ShrinkAndClose
    Absorb, // the window is already closing or shrinking: ignore the request
    Close,  // ShrinkAndClose has finished: let the window go
};
CloseRequest ClassifyCloseRequest(QWidget *window);
// True once ShrinkAndClose has let the window go (also when it ran inside the
// window's own close event, where Qt ignores a nested close()).
bool IsUnloading(const QWidget *window);

// For a window's close event: a fresh request runs the window's own close steps
// and then ShrinkAndClose. Returns true when the window may go now; false while
// it shrinks, the final close then coming as a request of its own.
bool HandleCloseRequest(QWidget *window, const std::function<void()> &closeSteps);
