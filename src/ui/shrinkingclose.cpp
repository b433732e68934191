#include "ui/shrinkingclose.h"

#include "model/settingstable.h"
#include "platform/windowgeometry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {
const char *const ClosingProperty = "orvaneClosing";
const char *const UnloadingProperty = "orvaneUnloading";
const char *const ShrinkingProperty = "orvaneShrinking";

bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// Swallows the input meant for closing windows and their controls; it sits on
// the application only while some window is closing.
class InputBlocker : public QObject {
public:
    static InputBlocker &instance()
    {
        static auto *blocker = new InputBlocker(QCoreApplication::instance());
        return *blocker;
    }

    void add(QWidget *window)
    {
        m_windows.removeAll(nullptr);
        if (m_windows.contains(window))
            return;
        if (m_windows.isEmpty())
            QCoreApplication::instance()->installEventFilter(this);
        m_windows.append(window);
    }

    void remove(QWidget *window)
    {
        m_windows.removeAll(nullptr);
        m_windows.removeAll(window);
        if (m_windows.isEmpty())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!IsInputEvent(event->type()) || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        for (const QPointer<QWidget> &closing : std::as_const(m_windows))
            if (closing == window)
                return true;
        return false;
    }

private:
    using QObject::QObject;
    QList<QPointer<QWidget>> m_windows;
};

// Steps a window through its shrink on the event loop, then unloads it. A
// child of the window, so it goes with it.
class ShrinkAnimation : public QObject {
public:
    ShrinkAnimation(QWidget *window, int shape)
        : QObject(window)
        , m_window(window)
        , m_shape(shape)
    {
        const QRect outer = window->frameGeometry();
        m_clientOrigin = window->geometry().topLeft() - outer.topLeft();
        m_steps = ShrinkSteps(outer.width(), outer.height());
        // The window manager's frame takes no mask: it goes for the shrink, the
        // client staying where it is.
        if (QWindow *handle = window->windowHandle(); handle && m_clientOrigin != QPoint()) {
            handle->setFlag(Qt::FramelessWindowHint, true);
            handle->setFramePosition(window->geometry().topLeft());
        }
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ShrinkAnimation::step);
        step();
        m_timer.start(10);
    }

private:
    void step()
    {
        if (m_next == m_steps.size()) {
            m_timer.stop();
            m_window->hide();
            UnloadWindow(m_window);
            deleteLater();
            return;
        }
        const ShrinkStep &step = m_steps[m_next++];
        // The mask is set on the client area, whose origin lies inside the frame.
        const QRect box(step.left - m_clientOrigin.x(), step.top - m_clientOrigin.y(),
                        std::max(step.right - step.left, 0), std::max(step.bottom - step.top, 0));
        const QRegion region = m_shape == 0 ? QRegion(box, QRegion::Ellipse) : QRegion(box);
        // An empty mask would mean no mask at all: hide everything with a pixel outside.
        m_window->setMask(region.isEmpty() ? QRegion(-2, -2, 1, 1) : region);
        m_window->update();
    }

    QWidget *m_window;
    int m_shape;
    QPoint m_clientOrigin;
    QList<ShrinkStep> m_steps;
    qsizetype m_next = 0;
    QTimer m_timer;
};

} // namespace

void IgnoreInputWhileClosing(QWidget *window)
{
    InputBlocker::instance().add(window);
}

void UnloadWindow(QWidget *window)
{
    window->setProperty(ClosingProperty, true);
    window->setProperty(UnloadingProperty, true);
    InputBlocker::instance().remove(window);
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
    // A second request while the window shrinks changes nothing.
    if (!window || window->property(ShrinkingProperty).toBool())
        return;
    window->setProperty(ClosingProperty, true);
    if (Settings().ShrinkWindow == 0 || !window->isVisible()) {
        UnloadWindow(window);
        return;
    }
    window->setProperty(ShrinkingProperty, true);
    IgnoreInputWhileClosing(window);
    new ShrinkAnimation(window, shape);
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
