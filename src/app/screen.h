#pragma once

#include <QRect>

#include <functional>

class QScreen;
class QWidget;

// The program keeps positions and sizes in twips (1/1440 inch); pixels appear
// only where a widget is touched.
double TwipsPerPixelX();
double TwipsPerPixelY();

int PixelsFromTwipsX(double twips);
int PixelsFromTwipsY(double twips);

// The primary screen's work area (the screen less panels), in twips.
QRect WorkAreaTwips();
// The work area of one screen, in twips; empty without a screen.
QRect WorkAreaTwips(const QScreen *screen);

// Calls changed after each change of the work area of the screen that holds
// window, following the window from screen to screen, and after a screen was
// added or removed, once the windows have found their screens again.
void OnWorkAreaChange(QWidget *window, std::function<void()> changed);

// Rounds halves to the even neighbour.
int RoundHalfEven(double value);
