#pragma once

#include "platform/tablecapture.h"

#include <QPixmap>
#include <QWidget>

// Over a still picture of the screen, the user picks a game's window (a click,
// or Tab and Return), then drags the trick area over it (Return takes the
// middle of the window). Escape cancels at any step.
class TablePicker : public QWidget {
    Q_OBJECT

public:
    explicit TablePicker(QList<GameWindow> windows);

    // Shown over the whole screen, with the keyboard.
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
    void say();

    QList<GameWindow> m_windows;
    QPixmap m_screen;
    int m_hover = -1;
    int m_chosen = -1;
    QPoint m_dragFrom;
    QRect m_drag; // global
    bool m_dragging = false;
};
