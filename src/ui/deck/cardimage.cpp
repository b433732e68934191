#include "ui/deck/cardimage.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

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

void CardImage::setCorner(const QString &letter)
{
    if (letter == m_corner)
        return;
    m_corner = letter;
    update();
}

void CardImage::setCopies(int copies)
{
    if (copies == m_copies)
        return;
    m_copies = copies;
    update();
}

void CardImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // Scaled once per size, with area sampling: every repaint, of the whole card
        // or of a sliver, copies the same pixels.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (m_scaledFrom != m_picture.cacheKey() || m_scaled.size() != pixels) {
            m_scaled = m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_scaled.setDevicePixelRatio(ratio);
            m_scaledFrom = m_picture.cacheKey();
        }
        painter.drawPixmap(0, 0, m_scaled);
    }
    if (!m_corner.isEmpty()) {
        // White on a dark plate in the lower right corner, where the faces
        // leave the most room: readable on white and grey faces at strip size.
        const int side = std::max(9, std::min(width(), height()) * 9 / 20);
        const QRectF plate(width() - side - 1, height() - side - 1, side, side);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QColor(20, 50, 140));
        painter.drawRoundedRect(plate, side / 5.0, side / 5.0);
        QFont letter = font();
        letter.setBold(true);
        letter.setPixelSize(std::max(7, side * 4 / 5));
        painter.setFont(letter);
        painter.setPen(Qt::white);
        painter.drawText(plate, Qt::AlignCenter, m_corner);
    }
    if (m_copies > 0 && !m_picture.isNull()) {
        // The copies left, black on a gold disc in the upper right corner, apart
        // from the holder's plate below it and from the rank at the left.
        const int side = std::max(9, std::min(width(), height()) * 9 / 20);
        const QRectF disc(width() - side - 1, 1, side, side);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(255, 205, 40));
        painter.drawEllipse(disc);
        QFont digit = font();
        digit.setBold(true);
        digit.setPixelSize(std::max(7, side * 4 / 5));
        painter.setFont(digit);
        painter.drawText(disc, Qt::AlignCenter, QString::number(m_copies));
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
