#include "ui/shrinkingclose.h"

#include "platform/windowgeometry.h"
#include "model/settingstable.h"

#include <QCoreApplication>
#include <QRegion>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {
const char *const ClosingProperty = "orvaneClosing";
const char *const UnloadingProperty = "orvaneUnloading";

} // namespace

void UnloadWindow(QWidget *window)
{
    window->setProperty(ClosingProperty, true);
    window->setProperty(UnloadingProperty, true);
    window->close();
}

QList<ShrinkStep> ShrinkSteps(int outerWidth, int outerHeight)
{
    QList<ShrinkStep> steps;
    int left = 0, top = 0, right = outerWidth, bottom = outerHeight;
    do {
        // Right may pass left on a narrow window; only the height ends the shrink.
        steps.append({left, top, right, bottom});
        left += 10;
        top += 10;
        right -= 10;
        bottom -= 10;
    } while (bottom - top >= 0);
    return steps;
}

void ShrinkAndClose(int shape, QWidget *window)
{
    if (!window)
        return;
    window->setProperty(ClosingProperty, true);
    if (Settings().ShrinkWindow == 0 || !window->isVisible()) {
        UnloadWindow(window);
        return;
    }
    const QRect outer = window->frameGeometry();
    const QPoint clientOrigin = window->geometry().topLeft() - outer.topLeft();
    QPointer<QWidget> alive(window);
    // The window manager's frame takes no mask: it goes for the shrink, the
    // client staying where it is.
    if (QWindow *handle = window->windowHandle(); handle && clientOrigin != QPoint()) {
        handle->setFlag(Qt::FramelessWindowHint, true);
        handle->setFramePosition(window->geometry().topLeft());
    }
    for (const ShrinkStep &step : ShrinkSteps(outer.width(), outer.height())) {
        // The mask is set on the client area, whose origin lies inside the frame.
        const QRect box(step.left - clientOrigin.x(), step.top - clientOrigin.y(), std::max(step.right - step.left, 0),
                        std::max(step.bottom - step.top, 0));
        const QRegion region = shape == 0 ? QRegion(box, QRegion::Ellipse) : QRegion(box);
        // An empty mask would mean no mask at all: hide everything with a pixel outside.
        window->setMask(region.isEmpty() ? QRegion(-2, -2, 1, 1) : region);
        window->update();
        QCoreApplication::processEvents();
        if (!alive)
            return;
        QThread::msleep(10);
    }
    window->hide();
    UnloadWindow(window);
}

CloseRequest ClassifyCloseRequest(QWidget *window)
{
    if (window->property(UnloadingProperty).toBool())
        return CloseRequest::Unload;
    if (window->property(ClosingProperty).toBool())
        return CloseRequest::Absorb;
    window->setProperty(ClosingProperty, true);
    return CloseRequest::Run;
}

bool IsUnloading(const QWidget *window)
{
    return window->property(UnloadingProperty).toBool();
}

bool HandleCloseRequest(QWidget *window, const std::function<void()> &queryUnload)
{
    const CloseRequest request = ClassifyCloseRequest(window);
    if (request == CloseRequest::Run) {
        queryUnload();
        ShrinkAndClose(0, window);
    }
    return request != CloseRequest::Absorb && IsUnloading(window);
}
