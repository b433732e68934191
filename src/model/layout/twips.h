#pragma once

#include <QMargins>
#include <QRect>

// The program keeps positions and sizes in twips (1/1440 inch); pixels appear
// only where a widget is touched.
double TwipsPerPixelX();
double TwipsPerPixelY();

int PixelsFromTwipsX(double twips);
int PixelsFromTwipsY(double twips);

// Rectangles and margins converted whole, each side rounded as its coordinate.
QRect TwipsFromPixels(const QRect &pixels);
QMargins TwipsFromPixels(const QMargins &pixels);
QRect PixelsFromTwips(const QRect &twips);

// Rounds halves to the even neighbour.
int RoundHalfEven(double value);
