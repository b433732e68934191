/*
 * Draws a QLabel over a rounded, filled plate. The constructor turns the Look into alignment,
 * margins, text colour and weight, and paintEvent fills the plate before the label draws its text
 * on top.
 */
#include "ui/pictures/platelabel.h"

#include <QPainter>

PlateLabel::PlateLabel(QWidget *parent, const Look &look)
    : QLabel(parent)
    , m_plate(look.plate)
    , m_border(look.border)
{
    setAlignment(Qt::AlignCenter);
    setContentsMargins(look.padding);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, look.text);
    setPalette(palette);
    if (look.bold) {
        QFont font = this->font();
        font.setBold(true);
        setFont(font);
    }
}

void PlateLabel::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before QLabel::paintEvent opens its own on the same
        // widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(m_plate);
        if (m_border.isValid())
            painter.setPen(QPen(m_border, 1));
        else
            painter.setPen(Qt::NoPen);
        // The half-pixel inset puts the 1-pixel pen on whole pixels, keeping the border inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    QLabel::paintEvent(event);
}
