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
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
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
