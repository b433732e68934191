#include "platform/desktop/windowgeometry.h"
#include "platform/desktop/screens.h"

#include <QApplication>
#include <QWindow>

namespace {
QMargins &LastSeenMargins()
{
    static QMargins margins;
    return margins;
}
} // namespace

QMargins TwipsGeometry::FrameMargins(const QWidget *window)
{
    if (window->isVisible() && window->windowHandle()) {
        const QMargins margins = window->windowHandle()->frameMargins();
        if (!margins.isNull())
            LastSeenMargins() = margins;
        return margins;
    }
    return LastSeenMargins();
}

QRect TwipsGeometry::outerPixels() const
{
    return m_window->geometry().marginsAdded(FrameMargins(m_window));
}

int TwipsGeometry::Left() const
{
    return RoundHalfEven(outerPixels().x() * TwipsPerPixelX());
}

int TwipsGeometry::Top() const
{
    return RoundHalfEven(outerPixels().y() * TwipsPerPixelY());
}

int TwipsGeometry::Width() const
{
    return RoundHalfEven(outerPixels().width() * TwipsPerPixelX());
}

int TwipsGeometry::Height() const
{
    return RoundHalfEven(outerPixels().height() * TwipsPerPixelY());
}

void TwipsGeometry::SetLeft(int twips)
{
    m_window->move(PixelsFromTwipsX(twips), outerPixels().y());
}

void TwipsGeometry::SetTop(int twips)
{
    m_window->move(outerPixels().x(), PixelsFromTwipsY(twips));
}

void TwipsGeometry::SetWidth(int twips)
{
    const QMargins frame = FrameMargins(m_window);
    const int client = PixelsFromTwipsX(twips) - frame.left() - frame.right();
    m_window->resize(std::max(client, 0), m_window->height());
}

void TwipsGeometry::SetHeight(int twips)
{
    const QMargins frame = FrameMargins(m_window);
    const int client = PixelsFromTwipsY(twips) - frame.top() - frame.bottom();
    m_window->resize(m_window->width(), std::max(client, 0));
}

void FitActiveWindowToWorkArea(const QRect &area)
{
    QWidget *active = QApplication::activeWindow();
    if (!active)
        return;
    TwipsGeometry window(active);
    if (area.width() < window.Width()) {
        window.SetLeft(area.x());
        window.SetWidth(area.width());
    }
    if (area.height() < window.Height()) {
        window.SetTop(area.y());
        window.SetHeight(area.height());
    }
}
