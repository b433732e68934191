#pragma once

#include "platform/capture/tablecapture.h"

#include <QPixmap>
#include <QWidget>

// Over a still picture of the screens, the user picks a game's window (a click,
// or Tab and Return), then drags the trick area over it (Return takes the
// middle of the window). Escape cancels at any step. Windows and areas are in
// the X server's pixels, whatever Qt's scale.
class TablePicker : public QWidget {
    Q_OBJECT

public:
    explicit TablePicker(QList<GameWindow> windows);

    // Shown over every screen, with the keyboard.
    void start();

signals:
    // The area in the window's own coordinates.
    void picked(const GameWindow &window, const QRect &area);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int windowAt(QPoint global) const;
    void choose(int index);
    void take(const QRect &global);
    QRect local(const QRect &global) const;
    QPoint pointer(const QMouseEvent *event) const;
    void say();

    QList<GameWindow> m_windows;
    QList<std::pair<QRect, QPixmap>> m_screens; // each screen's picture, where it lies
    int m_hover = -1;
    int m_chosen = -1;
    QPoint m_dragFrom;
    QRect m_drag; // in the server's pixels
    bool m_dragging = false;
};
