#include "ui/common/retainedcanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

void RetainedCanvas::setBackColor(QWidget *window, const QColor &color)
{
    m_backColor = color;
    image(window).fill(color);
    window->update();
}

QImage &RetainedCanvas::image(QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    // Nothing beyond the desktop can be seen at once; a window larger than that
    // must not cost its whole size in memory.
    const QScreen *screen = window->screen();
    const QSize desktop = screen ? screen->virtualSize() * ratio : QSize(8192, 8192);
    const QSize needed = (window->size() * ratio).boundedTo(desktop).expandedTo(QSize(1, 1));
    if (m_image.width() < needed.width() || m_image.height() < needed.height()) {
        // Grows like the window's own drawing surface; what was drawn stays.
        QImage grown(needed.expandedTo(m_image.size()), QImage::Format_RGB32);
        grown.setDevicePixelRatio(ratio);
        grown.fill(m_backColor);
        if (!m_image.isNull()) {
            QPainter painter(&grown);
            painter.drawImage(0, 0, m_image);
        }
        m_image = grown;
    }
    m_image.setDevicePixelRatio(ratio);
    return m_image;
}

void RetainedCanvas::paintCanvas(QWidget *window, QPaintEvent *event)
{
    QPainter painter(window);
    const QImage &source = image(window);
    const qreal ratio = source.devicePixelRatio();
    const QRect area = event->rect();
    painter.drawImage(area, source, QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
}
