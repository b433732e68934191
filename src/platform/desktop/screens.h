#pragma once

#include "model/layout/twips.h"

#include <QPointF>
#include <QRect>

#include <functional>

class QScreen;
class QWidget;

// The primary screen's work area (the screen less panels), in twips.
QRect WorkAreaTwips();
// The work area of one screen, in twips; empty without a screen.
QRect WorkAreaTwips(const QScreen *screen);
// The screen that holds the middle of a window's outer rectangle in twips, the
// primary one when none does (a place saved on a screen since removed).
QScreen *ScreenAtTwips(const QRect &twips);

// Calls changed after each change of the work area of the screen that holds
// window, following the window from screen to screen, and after a screen was
// added or removed, once the windows have found their screens again.
void OnWorkAreaChange(QWidget *window, std::function<void()> changed);

// Between the X server's pixels and Qt's coordinates: on a scaled screen Qt
// keeps the screen's origin and divides the distance from it by the scale.
QPointF LogicalFromNative(QPointF native);
QPointF NativeFromLogical(QPointF logical);
