/*
 * Defers work until a window's first paint has been handled, or one second after setup if no paint
 * comes. A child object of the window, found again by its object name, collects work paired with a
 * context. Its filter sees the first paint and queues the run; the run marks it done, drops the
 * filter and runs each work whose context still exists. Work asked for after that is queued on its
 * context at once.
 */
#include "ui/strip/firstframe.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

class FirstFrameWatch : public QObject {
    Q_OBJECT

public:
    explicit FirstFrameWatch(QWidget *window)
        : QObject(window)
    {
        setObjectName(QStringLiteral("firstFrameWatch"));
        window->installEventFilter(this);
        // The fallback for a window that is never painted.
        QTimer::singleShot(1000, this, &FirstFrameWatch::drawn);
    }

    bool done() const { return m_done; }

    void add(QObject *context, std::function<void()> work) { m_work.push_back({context, std::move(work)}); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Queued: the frame is finished and shown before anything else runs.
        if (event->type() == QEvent::Paint && !m_done)
            QMetaObject::invokeMethod(this, &FirstFrameWatch::drawn, Qt::QueuedConnection);
        return false;
    }

    void drawn()
    {
        // Both the timer and a queued paint can reach this; only the first runs the work.
        if (m_done)
            return;
        m_done = true;
        parent()->removeEventFilter(this);
        // Takes the list out, leaving it empty, before any work runs.
        for (auto &[context, work] : std::exchange(m_work, {}))
            if (context)
                work();
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_work;
    bool m_done = false;
};

} // namespace

void WhenFirstDrawn(QWidget *window, QObject *context, std::function<void()> work)
{
    // Finds the window's existing watch by its object name, so each window keeps one.
    auto *watch = window->findChild<FirstFrameWatch *>(QStringLiteral("firstFrameWatch"), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new FirstFrameWatch(window);
    if (watch->done()) {
        QMetaObject::invokeMethod(
            context, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
        return;
    }
    watch->add(context, std::move(work));
}

#include "firstframe.moc"
