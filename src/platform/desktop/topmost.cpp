#include "platform/desktop/topmost.h"

#include <QWidget>
#include <QWindow>

void SetTopMost(QWidget *window, bool onTop)
{
    if (!window)
        return;
    // QWidget::setWindowFlag would re-create a shown window (new id, lost
    // states); the window handle changes the flag in place.
    if (QWindow *handle = window->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
        window->overrideWindowFlags(handle->flags());
    } else {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
}

void SetAcceptsFocus(QWidget *window, bool accepts)
{
    if (!window || window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) == !accepts)
        return;
    if (QWindow *handle = window->windowHandle()) {
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
        window->overrideWindowFlags(handle->flags());
    } else {
        window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
    }
}
