#pragma once

#include <QColor>
#include <QLabel>

// A label on a rounded plate of its own colour, to read over any background.
// Painted directly: a style sheet per label costs a style sheet engine at start-up.
class PlateLabel : public QLabel {
    Q_OBJECT

public:
    struct Look {
        QColor text;
        QColor plate;
        QColor border; // none when invalid
        QMargins padding;
        bool bold = false;
    };

    PlateLabel(QWidget *parent, const Look &look);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_plate;
    QColor m_border;
};
