#include "ui/common/shrinkingclose.h"

#include "model/settings/settingstable.h"
#include "platform/desktop/windowgeometry.h"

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

const char *const InputBlockerName = "orvaneInputBlocker";

// Swallows the input meant for a closing window and its controls. A child of
// the window, it sits on the application from the close's start until the
// window has closed or is gone.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QLatin1String(InputBlockerName));
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return IsInputEvent(event->type()) && watched->isWidgetType()
               && static_cast<QWidget *>(watched)->window() == m_window;
    }

private:
    QWidget *m_window;
};

QObject *InputBlockerOf(QWidget *window)
{
    return window->findChild<QObject *>(QLatin1String(InputBlockerName), Qt::FindDirectChildrenOnly);
}

// Steps a window through its shrink on the event loop, then closes it. A
// child of the window, so it goes with it.
class ShrinkAnimation : public QObject {
public:
    ShrinkAnimation(QWidget *window, ShrinkShape shape)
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
            CloseAtOnce(m_window);
            deleteLater();
            return;
        }
        const ShrinkStep &step = m_steps[m_next++];
        // The mask is set on the client area, whose origin lies inside the frame.
        const QRect box(step.left - m_clientOrigin.x(), step.top - m_clientOrigin.y(),
                        std::max(step.right - step.left, 0), std::max(step.bottom - step.top, 0));
        const QRegion region = m_shape == ShrinkShape::Ellipse ? QRegion(box, QRegion::Ellipse) : QRegion(box);
        // An empty mask would mean no mask at all: hide everything with a pixel outside.
        m_window->setMask(region.isEmpty() ? QRegion(-2, -2, 1, 1) : region);
        m_window->update();
    }

    QWidget *m_window;
    ShrinkShape m_shape;
    QPoint m_clientOrigin;
    QList<ShrinkStep> m_steps;
    qsizetype m_next = 0;
    QTimer m_timer;
};

} // namespace

void IgnoreInputWhileClosing(QWidget *window)
{
    if (!InputBlockerOf(window))
        new InputBlocker(window);
}

void CloseAtOnce(QWidget *window)
{
    window->setProperty(ClosingProperty, true);
    window->setProperty(UnloadingProperty, true);
    delete InputBlockerOf(window);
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

void ShrinkAndClose(QWidget *window, ShrinkShape shape)
{
    // A second request while the window shrinks changes nothing.
    if (!window || window->property(ShrinkingProperty).toBool())
        return;
    window->setProperty(ClosingProperty, true);
    if (Settings().ShrinkWindow == 0 || !window->isVisible()) {
        CloseAtOnce(window);
        return;
    }
    window->setProperty(ShrinkingProperty, true);
    IgnoreInputWhileClosing(window);
    new ShrinkAnimation(window, shape);
}

CloseRequest ClassifyCloseRequest(QWidget *window)
{
    if (window->property(UnloadingProperty).toBool())
        return CloseRequest::Close;
    if (window->property(ClosingProperty).toBool())
        return CloseRequest::Absorb;
    window->setProperty(ClosingProperty, true);
    return CloseRequest::Run;
}

bool IsUnloading(const QWidget *window)
{
    return window->property(UnloadingProperty).toBool();
}

bool HandleCloseRequest(QWidget *window, const std::function<void()> &closeSteps)
{
    const CloseRequest request = ClassifyCloseRequest(window);
    if (request == CloseRequest::Run) {
        closeSteps();
        ShrinkAndClose(window);
    }
    return request != CloseRequest::Absorb && IsUnloading(window);
}
