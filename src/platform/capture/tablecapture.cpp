#include "platform/capture/tablecapture.h"
#include "model/base/diagnostics.h"
#include "platform/desktop/xcbconnection.h"

#include <QCoreApplication>

#ifdef ORVANE_HAVE_XCB
#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> Take(T *reply)
{
    return Reply<T>(reply, &std::free);
}

// Each extension must be asked for its version once before its first use.
bool ExtensionsReady(xcb_connection_t *c)
{
    static const bool ready = [c] {
        const xcb_query_extension_reply_t *ext[] = {xcb_get_extension_data(c, &xcb_composite_id),
                                                     xcb_get_extension_data(c, &xcb_damage_id),
                                                     xcb_get_extension_data(c, &xcb_xfixes_id)};
        for (const auto *e : ext)
            if (!e || !e->present)
                return false;
        auto composite = Take(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 2), nullptr));
        auto damage = Take(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        auto xfixes = Take(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 2, 0), nullptr));
        return composite && (composite->major_version > 0 || composite->minor_version >= 2) && damage && xfixes;
    }();
    return ready;
}

// MIT-SHM spares a copy; a remote display has none, and a plain read does.
bool SharedMemoryReady(xcb_connection_t *c)
{
    static const bool ready = [c] {
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_shm_id);
        if (!ext || !ext->present || qEnvironmentVariableIsSet("ORVANE_NO_SHM"))
            return false;
        return Take(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr)) != nullptr;
    }();
    return ready;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    auto reply = Take(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<xcb_window_t> WindowList(xcb_connection_t *c, xcb_atom_t property)
{
    auto reply = Take(xcb_get_property_reply(
        c, xcb_get_property(c, 0, XcbRoot(c), property, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    QList<xcb_window_t> list;
    if (reply && reply->format == 32) {
        const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
        list = QList<xcb_window_t>(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
    }
    return list;
}

QByteArray Property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    auto reply = Take(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr));
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

} // namespace

CaptureSupport TableCaptureSupport()
{
    xcb_connection_t *c = XcbConnection();
    if (!c)
        return CaptureSupport::NoX11;
    return ExtensionsReady(c) ? CaptureSupport::Ready : CaptureSupport::NoExtensions;
}

QList<GameWindow> GameWindows()
{
    xcb_connection_t *c = XcbConnection();
    if (!c)
        return {};
    QList<xcb_window_t> ids = WindowList(c, Atom(c, "_NET_CLIENT_LIST_STACKING"));
    if (ids.isEmpty())
        ids = WindowList(c, Atom(c, "_NET_CLIENT_LIST"));
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID"), nameAtom = Atom(c, "_NET_WM_NAME"),
                     utf8 = Atom(c, "UTF8_STRING"), typeAtom = Atom(c, "_NET_WM_WINDOW_TYPE");
    // Panels, docks and the desktop hold no game.
    const QList<xcb_atom_t> notGames{Atom(c, "_NET_WM_WINDOW_TYPE_DOCK"), Atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP"),
                                     Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), Atom(c, "_NET_WM_WINDOW_TYPE_MENU")};
    QList<GameWindow> windows;
    // Bottom first in the list: the topmost is the last.
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        const xcb_window_t id = *it;
        auto attributes = Take(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QByteArray type = Property(c, id, typeAtom, XCB_ATOM_ATOM);
        if (type.size() >= 4 && notGames.contains(*reinterpret_cast<const xcb_atom_t *>(type.constData())))
            continue;
        const QByteArray pid = Property(c, id, pidAtom, XCB_ATOM_CARDINAL);
        if (pid.size() == 4 && *reinterpret_cast<const quint32 *>(pid.constData()) == quint32(getpid()))
            continue; // the strip and its own windows
        auto geometry = Take(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        auto origin = Take(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, id, XcbRoot(c), 0, 0), nullptr));
        if (!geometry || !origin)
            continue;
        GameWindow window;
        window.id = id;
        window.place = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        // WM_CLASS: the instance, a zero, the class, a zero.
        const QList<QByteArray> names = Property(c, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
        window.windowClass = QString::fromLocal8Bit(names.value(1).isEmpty() ? names.value(0) : names.value(1));
        window.title = QString::fromUtf8(Property(c, id, nameAtom, utf8));
        windows << window;
    }
    return windows;
}

TableCapture::TableCapture(quint32 window, const QRect &area, QObject *parent)
    : QObject(parent), m_window(window), m_area(area)
{
    m_stillTimer.setSingleShot(true);
    m_stillTimer.setInterval(StillMs);
    connect(&m_stillTimer, &QTimer::timeout, this, &TableCapture::readWhenStill);
    m_takeTimer.setSingleShot(true);
    connect(&m_takeTimer, &QTimer::timeout, this, &TableCapture::take);
}

TableCapture::~TableCapture()
{
    stop();
}

// A slow machine can hold an animation's next frame back longer than the
// still time: a read is taken only when the next read shows the same pixels.
void TableCapture::readWhenStill()
{
    const QImage image = grab();
    if (image.isNull())
        return;
    if (image == m_unconfirmed) {
        m_unconfirmed = QImage();
        // A window that redraws without a change shows the same look again: nothing new to read.
        if (image != m_confirmed) {
            m_confirmed = image;
            emit still(image);
        }
        return;
    }
    m_unconfirmed = image;
    m_stillTimer.start();
}

bool TableCapture::start()
{
    xcb_connection_t *c = XcbConnection();
    if (!c || !ExtensionsReady(c))
        return false;
    auto geometry = Take(xcb_get_geometry_reply(c, xcb_get_geometry(c, m_window), nullptr));
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32)) {
        qCWarning(lcWatch) << "The window" << Qt::hex << m_window << "cannot be read";
        return false;
    }
    m_size = QSize(geometry->width, geometry->height);
    m_area &= QRect(QPoint(), m_size);
    if (m_area.isEmpty())
        return false;
    // Its own pixels, kept by the server whatever covers the window.
    xcb_composite_redirect_window(c, m_window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_window, XCB_CW_EVENT_MASK, &events);
    // An event only when the damage's bounding box grows: damage that keeps
    // coming in one place beside the area, once there, sends none.
    m_damage = xcb_generate_id(c);
    xcb_damage_create(c, m_damage, m_window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
    m_region = xcb_generate_id(c);
    xcb_xfixes_create_region(c, m_region, 0, nullptr);

    QCoreApplication::instance()->installNativeEventFilter(this);
    m_started = true;
    // The first look: the table as it is.
    m_stillTimer.start();
    return true;
}

void TableCapture::stop()
{
    if (!m_started)
        return;
    if (xcb_connection_t *c = XcbConnection()) {
        xcb_discard_reply(c, xcb_damage_destroy_checked(c, m_damage).sequence);
        xcb_discard_reply(c, xcb_composite_unredirect_window_checked(c, m_window, XCB_COMPOSITE_REDIRECT_AUTOMATIC).sequence);
        const uint32_t none = 0;
        xcb_discard_reply(c, xcb_change_window_attributes_checked(c, m_window, XCB_CW_EVENT_MASK, &none).sequence);
    }
    release();
}

// What the watch holds of its own, the window there or gone: the shared
// memory, the regions, the timers and the event filter.
void TableCapture::release()
{
    m_started = false;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    m_stillTimer.stop();
    m_takeTimer.stop();
    if (xcb_connection_t *c = XcbConnection()) {
        if (m_segment)
            xcb_shm_detach(c, m_segment);
        if (m_region)
            xcb_xfixes_destroy_region(c, m_region);
        xcb_flush(c);
    }
    if (m_shm)
        shmdt(m_shm);
    m_shm = nullptr;
    m_segment = 0;
    m_shmSize = 0;
    m_region = 0;
}

// Damage reached the area's neighbourhood: all of it is taken, at most every
// TakeMs (a window that redraws all the time is asked at that pace, not at its
// own), and the area is read once it is still if any of it lay in the area.
// Taking it all makes the next damage anywhere send an event; one beside the
// area is then left in place, so that it sends no more.
void TableCapture::take()
{
    xcb_connection_t *c = XcbConnection();
    if (!c || !m_started || !m_mapped)
        return;
    if (m_lastTake.isValid() && m_lastTake.elapsed() < TakeMs) {
        if (!m_takeTimer.isActive())
            m_takeTimer.start(int(TakeMs - m_lastTake.elapsed()));
        return;
    }
    m_lastTake.start();
    xcb_damage_subtract(c, m_damage, XCB_NONE, m_region);
    auto reply = Take(xcb_xfixes_fetch_region_reply(c, xcb_xfixes_fetch_region(c, m_region), nullptr));
    const int count = reply ? xcb_xfixes_fetch_region_rectangles_length(reply.get()) : 0;
    const xcb_rectangle_t *rects = reply ? xcb_xfixes_fetch_region_rectangles(reply.get()) : nullptr;
    for (int i = 0; i < count; ++i)
        if (QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height).intersects(m_area)) {
            m_stillTimer.start();
            break;
        }
}

QImage TableCapture::grab()
{
    xcb_connection_t *c = XcbConnection();
    if (!c || !m_started || !m_mapped)
        return {};
    qCDebug(lcWatch) << "The trick area read";
    const qsizetype bytes = qsizetype(m_area.width()) * m_area.height() * 4;
    if (m_shmFailed || !SharedMemoryReady(c))
        return grabPlain();
    // MIT-SHM advertised but not working (a remote display, a sandbox): the plain read from then on.
    const auto sharedMemoryFails = [this](const char *why) {
        qCWarning(lcWatch) << "Shared memory with the X server fails (" << why << "): the table is read without it";
        m_shmFailed = true;
        return grabPlain();
    };
    if (bytes > m_shmSize) {
        if (m_segment)
            xcb_shm_detach(c, m_segment);
        if (m_shm)
            shmdt(m_shm);
        m_shm = nullptr;
        m_segment = 0;
        m_shmSize = 0;
        m_shmId = shmget(IPC_PRIVATE, size_t(bytes), IPC_CREAT | 0600);
        if (m_shmId < 0)
            return sharedMemoryFails("shmget");
        m_shm = shmat(m_shmId, nullptr, 0);
        // Gone with the last detach, however the program ends.
        shmctl(m_shmId, IPC_RMID, nullptr);
        if (m_shm == reinterpret_cast<void *>(-1)) {
            m_shm = nullptr;
            return sharedMemoryFails("shmat");
        }
        m_segment = xcb_generate_id(c);
        if (auto *error = xcb_request_check(c, xcb_shm_attach_checked(c, m_segment, uint32_t(m_shmId), 0))) {
            std::free(error);
            m_segment = 0;
            return sharedMemoryFails("attach");
        }
        m_shmSize = bytes;
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_void_cookie_t named = xcb_composite_name_window_pixmap_checked(c, m_window, pixmap);
    if (auto *error = xcb_request_check(c, named)) {
        qCDebug(lcWatch) << "The window's pixels cannot be named: X error" << error->error_code;
        std::free(error);
        return {};
    }
    xcb_generic_error_t *error = nullptr;
    auto reply = Take(xcb_shm_get_image_reply(
        c,
        xcb_shm_get_image(c, pixmap, int16_t(m_area.x()), int16_t(m_area.y()), uint16_t(m_area.width()),
                          uint16_t(m_area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0),
        &error));
    xcb_free_pixmap(c, pixmap);
    if (!reply) {
        const int code = error ? error->error_code : 0;
        std::free(error);
        // BadAccess: the server cannot reach our segment; anything else is the window's.
        if (code == XCB_ACCESS)
            return sharedMemoryFails("get image");
        qCDebug(lcWatch) << "The trick area cannot be read: X error" << code;
        return {};
    }
    QImage image(static_cast<const uchar *>(m_shm), m_area.width(), m_area.height(), m_area.width() * 4,
                 QImage::Format_RGB32);
    return image.copy();
}

// Without MIT-SHM: the same pixels through the connection.
QImage TableCapture::grabPlain()
{
    xcb_connection_t *c = XcbConnection();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_composite_name_window_pixmap(c, m_window, pixmap);
    xcb_generic_error_t *error = nullptr;
    auto reply = Take(xcb_get_image_reply(c,
                                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, int16_t(m_area.x()),
                                                        int16_t(m_area.y()), uint16_t(m_area.width()),
                                                        uint16_t(m_area.height()), ~0u),
                                          &error));
    xcb_free_pixmap(c, pixmap);
    const qsizetype bytes = qsizetype(m_area.width()) * m_area.height() * 4;
    if (!reply || xcb_get_image_data_length(reply.get()) < bytes) {
        qCDebug(lcWatch) << "The trick area cannot be read: X error" << (error ? error->error_code : 0);
        std::free(error);
        return {};
    }
    return QImage(xcb_get_image_data(reply.get()), m_area.width(), m_area.height(), m_area.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}

bool TableCapture::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & ~0x80;
    xcb_connection_t *c = XcbConnection();
    const auto *damage = c ? xcb_get_extension_data(c, &xcb_damage_id) : nullptr;
    if (damage && type == damage->first_event + XCB_DAMAGE_NOTIFY) {
        const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
        if (notify->damage != m_damage)
            return false;
        // Only a change of the trick area wakes the watch; the clock beside it does not.
        const QRect box(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
        if (m_mapped && box.intersects(m_area))
            take();
        return true;
    }
    switch (type) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
        if (configure->window != m_window || configure->event != m_window)
            return false;
        const QSize size(configure->width, configure->height);
        if (size != m_size && !m_size.isEmpty() && !size.isEmpty()) {
            // The table is laid out anew: its middle stays its middle.
            const double sx = double(size.width()) / m_size.width(), sy = double(size.height()) / m_size.height();
            m_area = QRect(qRound(m_area.x() * sx), qRound(m_area.y() * sy), qRound(m_area.width() * sx),
                           qRound(m_area.height() * sy)) & QRect(QPoint(), size);
            m_size = size;
            emit resized();
            m_stillTimer.start();
        }
        return false;
    }
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window == m_window && m_mapped) {
            m_mapped = false;
            m_stillTimer.stop();
            emit hidden();
        }
        return false;
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<xcb_map_notify_event_t *>(event)->window == m_window && !m_mapped) {
            m_mapped = true;
            m_stillTimer.start();
        }
        return false;
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == m_window && m_started) {
            // Its damage went with it; what is ours goes now.
            release();
            emit gone();
        }
        return false;
    default:
        return false;
    }
}

#else

CaptureSupport TableCaptureSupport()
{
    return CaptureSupport::NoX11;
}
QList<GameWindow> GameWindows()
{
    return {};
}
TableCapture::TableCapture(quint32 window, const QRect &area, QObject *parent)
    : QObject(parent), m_window(window), m_area(area)
{
}
TableCapture::~TableCapture() = default;
bool TableCapture::start()
{
    return false;
}
void TableCapture::stop() {}
void TableCapture::release() {}
void TableCapture::take() {}
QImage TableCapture::grab()
{
    return {};
}
QImage TableCapture::grabPlain()
{
    return {};
}
bool TableCapture::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}
#endif
