/*
 * Works out where windows go in twips on the current screens and tells a window when its usable
 * area changes. WorkAreaTwips and ScreenAtTwips convert through the twips helpers and fall back to
 * the primary screen. OnWorkAreaChange creates a watcher owned by the window. The watcher follows
 * the window's native handle and current screen, reconnecting to that screen's
 * availableGeometryChanged whenever either one changes. LogicalFromNative and NativeFromLogical
 * convert per screen: they keep its origin and scale the offset from it by the device pixel ratio.
 */
#include "platform/desktop/screens.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

QRect WorkAreaTwips()
{
    return WorkAreaTwips(QGuiApplication::primaryScreen());
}

QRect WorkAreaTwips(const QScreen *screen)
{
    if (!screen)
        return {};
    return TwipsFromPixels(screen->availableGeometry());
}

QScreen *ScreenAtTwips(const QRect &twips)
{
    // The halves stay as doubles until PixelsFromTwipsX/Y convert them, so an odd width does not
    // shift the middle by truncation.
    const QPoint middle(PixelsFromTwipsX(twips.x() + twips.width() / 2.0),
                        PixelsFromTwipsY(twips.y() + twips.height() / 2.0));
    if (QScreen *screen = QGuiApplication::screenAt(middle))
        return screen;
    return QGuiApplication::primaryScreen();
}

namespace {

// Lives as long as the window it watches. The window's native handle comes and
// goes (a change of window flags makes a new one), so it is looked up again
// each time it changes.
class WorkAreaWatcher : public QObject {
public:
    // Parented to the window, so it is deleted with the window and never outlives m_window.
    WorkAreaWatcher(QWidget *window, std::function<void()> changed)
        : QObject(window)
        , m_window(window)
        , m_changed(std::move(changed))
    {
        window->installEventFilter(this);
        // A screen that comes or goes moves windows between screens first.
        const auto later = [this] { QTimer::singleShot(0, this, [this] { m_changed(); }); };
        connect(qGuiApp, &QGuiApplication::screenAdded, this, later);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, later);
        followHandle();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WinIdChange)
            followHandle();
        return false;
    }

private:
    void followHandle()
    {
        QWindow *handle = m_window->windowHandle();
        if (handle != m_handle) {
            if (m_handle)
                disconnect(m_handle, nullptr, this, nullptr);
            m_handle = handle;
            if (handle)
                connect(handle, &QWindow::screenChanged, this, &WorkAreaWatcher::followScreen);
        }
        // Checked on every handle change; followScreen returns at once when the screen is the
        // same.
        followScreen(m_window->screen());
    }

    void followScreen(QScreen *screen)
    {
        if (screen == m_screen)
            return;
        if (m_screen)
            disconnect(m_screen, nullptr, this, nullptr);
        m_screen = screen;
        if (screen)
            connect(screen, &QScreen::availableGeometryChanged, this, [this] { m_changed(); });
    }

    QWidget *m_window;
    std::function<void()> m_changed;
    QPointer<QWindow> m_handle;
    QPointer<QScreen> m_screen;
};

} // namespace

void OnWorkAreaChange(QWidget *window, std::function<void()> changed)
{
    new WorkAreaWatcher(window, std::move(changed));
}

namespace {
QRectF NativeGeometry(const QScreen *screen)
{
    const QRect logical = screen->geometry();
    // The native extent keeps the logical top-left but scales the size. For example, a 1920x1080
    // screen at (1920,0) with ratio 2 covers native x from 1920 up to 5760.
    return QRectF(logical.topLeft(), QSizeF(logical.size()) * screen->devicePixelRatio());
}
} // namespace

QPointF LogicalFromNative(QPointF native)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (NativeGeometry(screen).contains(native)) {
            const QPointF origin = screen->geometry().topLeft();
            // For example, native (3840,100) on that screen is origin (1920,0) plus (1920,100)/2,
            // which gives logical (2880,50).
            return origin + (native - origin) / screen->devicePixelRatio();
        }
    // A point on no screen comes back unchanged.
    return native;
}

QPointF NativeFromLogical(QPointF logical)
{
    // screenAt takes logical coordinates, so the screen is found before scaling; a point off every
    // screen is returned as it is.
    const QScreen *screen = QGuiApplication::screenAt(logical.toPoint());
    if (!screen)
        return logical;
    const QPointF origin = screen->geometry().topLeft();
    return origin + (logical - origin) * screen->devicePixelRatio();
}
