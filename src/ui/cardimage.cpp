#include "ui/cardimage.h"

#include <QMouseEvent>
#include <QPainter>

CardImage::CardImage(QWidget *parent)
    : QWidget(parent)
{
    // Paints only its picture; a cleared card shows the window behind it.
    setAttribute(Qt::WA_NoSystemBackground);
}

void CardImage::setPicture(const QPixmap &picture)
{
    if (picture.cacheKey() == m_picture.cacheKey())
        return;
    m_picture = picture;
    update();
}

void CardImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_picture);
    }
    if (hasFocus()) {
        // The keyboard's place: a frame that shows on white, grey and on the bare background.
        painter.setPen(QPen(Qt::black, 3));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
        painter.setPen(QPen(QColor(255, 200, 0), 1));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CardImage::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void CardImage::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CardImage::mousePressEvent(QMouseEvent *event)
{
    // Accepted so that the release comes here too.
    event->accept();
}

void CardImage::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit released(event->button());
}
