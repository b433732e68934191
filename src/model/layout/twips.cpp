/*
 * Converts between pixels and twips (1440 per inch), reading the primary screen's logical DPI on
 * each call and treating each axis separately.
 */
#include "model/layout/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
double Dpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, or with a non-positive DPI, 96 is used, which gives 15 twips per
    // pixel and no division by zero.
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

double TwipsPerPixelX()
{
    return 1440.0 / Dpi(true);
}

double TwipsPerPixelY()
{
    return 1440.0 / Dpi(false);
}

int RoundHalfEven(double value)
{
    // Under the default rounding mode nearbyint sends halves to the even neighbour: 2.5 becomes 2
    // and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(value));
}

int PixelsFromTwipsX(double twips)
{
    return RoundHalfEven(twips / TwipsPerPixelX());
}

int PixelsFromTwipsY(double twips)
{
    return RoundHalfEven(twips / TwipsPerPixelY());
}

QRect TwipsFromPixels(const QRect &p)
{
    return QRect(RoundHalfEven(p.x() * TwipsPerPixelX()), RoundHalfEven(p.y() * TwipsPerPixelY()),
                 RoundHalfEven(p.width() * TwipsPerPixelX()), RoundHalfEven(p.height() * TwipsPerPixelY()));
}

QMargins TwipsFromPixels(const QMargins &p)
{
    return QMargins(RoundHalfEven(p.left() * TwipsPerPixelX()), RoundHalfEven(p.top() * TwipsPerPixelY()),
                    RoundHalfEven(p.right() * TwipsPerPixelX()), RoundHalfEven(p.bottom() * TwipsPerPixelY()));
}

QRect PixelsFromTwips(const QRect &t)
{
    return QRect(PixelsFromTwipsX(t.x()), PixelsFromTwipsY(t.y()), PixelsFromTwipsX(t.width()),
                 PixelsFromTwipsY(t.height()));
}
