#pragma once

#include "model/layout/cardlayout.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

// A top-level window's outer rectangle (frame included), in twips.
class TwipsGeometry : public WindowGeometry {
public:
    explicit TwipsGeometry(QWidget *window)
        : m_window(window)
    {
    }

    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetLeft(int twips) override;
    void SetTop(int twips) override;
    void SetWidth(int twips) override;
    void SetHeight(int twips) override;

    // The window manager's frame around a window; before a window is first
    // decorated, the frame last seen on another window of the program.
    static QMargins FrameMargins(const QWidget *window);

private:
    QRect outerPixels() const;
    QPointer<QWidget> m_window;
};

// Fits the program's active window into a work area (twips) after a display change.
void FitActiveWindowToWorkArea(const QRect &area);
