#pragma once

#include <QColor>
#include <QImage>

class QPaintEvent;
class QWidget;

// What is drawn on a window is kept in an image from which the window repaints
// itself, so a background survives being covered and uncovered.
class RetainedCanvas {
public:
    virtual ~RetainedCanvas() = default;

    // Sets the background colour, which clears the image to it.
    void setBackColor(QWidget *window, const QColor &color);

    // The image, at least as large as the window; drawing goes here.
    QImage &image(QWidget *window);

    // For the window's paintEvent.
    void paintCanvas(QWidget *window, QPaintEvent *event);

private:
    QImage m_image;
    QColor m_backColor = Qt::lightGray;
};
