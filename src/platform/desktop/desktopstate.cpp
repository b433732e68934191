/*
 * Sets window-manager states that Qt has no API for on X11, and reports the window manager's
 * replies; without XCB the setters do nothing and the queries give fixed answers. SetSkipTaskbar
 * and SetSkipPager share SetNetWmState. For a window the manager already handles, it asks the
 * manager with a client message to the root window; otherwise it rewrites _NET_WM_STATE itself.
 * WindowManagerWatch filters native property-change events for WM_STATE and _NET_FRAME_EXTENTS and
 * re-emits them queued. TaskListVisibility keeps one listed flag and applies it when a window is
 * shown, when the flag changes, and when the manager takes a window on again.
 */
#include "platform/desktop/desktopstate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#ifdef ORVANE_HAVE_XCB
#include "platform/desktop/xcbconnection.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Interns the name with only_if_exists off, so the server creates the atom if needed. Each call
// waits on a server round trip and nothing is cached, so every caller pays that cost on each use.
// A missing reply gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// Mapped, or iconified (unmapped by the window manager, which keeps it in WM_STATE).
bool IsManaged(xcb_connection_t *c, xcb_window_t window)
{
    // A missing reply, such as for a window already gone, counts as unmapped and falls through to
    // the WM_STATE check.
    xcb_get_window_attributes_reply_t *reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    free(reply);
    if (mapped)
        return true;
    // The first 32-bit word of WM_STATE is the ICCCM state. Only IconicState counts here: a normal
    // window was already caught as mapped, and a withdrawn one is no longer the manager's.
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    xcb_get_property_reply_t *state =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, wmState, 0, 1), nullptr);
    constexpr uint32_t IconicState = 3;
    const bool iconic = state && state->format == 32 && xcb_get_property_value_length(state) >= 4
                        && *static_cast<const uint32_t *>(xcb_get_property_value(state)) == IconicState;
    free(state);
    return iconic;
}

void SetNetWmState(QWidget *widget, const char *stateName, bool on)
{
    xcb_connection_t *c = XcbConnection();
    if (!c || !widget)
        return;
    // winId() makes the widget native if it is not already, so the window has an id to send or
    // write to.
    const auto window = static_cast<xcb_window_t>(widget->winId());
    const xcb_atom_t netWmState = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t state = Atom(c, stateName);

    if (IsManaged(c, window)) {
        // A managed window's state belongs to the window manager: ask it.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = netWmState;
        event.data.data32[0] = on ? 1 : 0;
        event.data.data32[1] = state;
        event.data.data32[3] = 1;
        const xcb_window_t root = XcbRoot(c);
        // The message goes to the root with both substructure masks, as EWMH asks, because the
        // window manager listens there rather than on the client window.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    } else {
        // Before mapping the property is ours; Qt keeps atoms it finds there.
        std::vector<xcb_atom_t> atoms;
        // Reads up to 1024 atoms of the existing list, so that other states survive the replacing
        // write below.
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        // Erasing before appending keeps the atom at most once, so repeated calls with on set
        // never duplicate it.
        std::erase(atoms, state);
        if (on)
            atoms.push_back(state);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(atoms.size()), atoms.data());
    }
    // Flushed so the requests reach the server now instead of waiting for Qt's next flush.
    xcb_flush(c);
}

} // namespace

void SetSkipTaskbar(QWidget *window, bool skip)
{
    SetNetWmState(window, "_NET_WM_STATE_SKIP_TASKBAR", skip);
}

void SetSkipPager(QWidget *window, bool skip)
{
    SetNetWmState(window, "_NET_WM_STATE_SKIP_PAGER", skip);
}

bool CanReserveScreenEdge()
{
    return XcbConnection() != nullptr;
}

void ReserveScreenEdge(QWidget *window, const ScreenEdgeReservation &edge)
{
    xcb_connection_t *c = XcbConnection();
    // windowHandle() is checked first so that winId() below never creates a native window just to
    // set a strut.
    if (!c || !window || !window->windowHandle())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t partial = Atom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strut = Atom(c, "_NET_WM_STRUT");
    // An empty reservation deletes both properties instead of writing zeros.
    if (edge.isEmpty()) {
        xcb_delete_property(c, id, partial);
        xcb_delete_property(c, id, strut);
        xcb_flush(c);
        return;
    }
    // left, right, top, bottom, then each one's start and end along its edge.
    const uint32_t values[12] = {uint32_t(edge.left), uint32_t(edge.right), uint32_t(edge.top),  uint32_t(edge.bottom),
                                 uint32_t(edge.from), uint32_t(edge.to),    uint32_t(edge.from), uint32_t(edge.to),
                                 uint32_t(edge.from), uint32_t(edge.to),    uint32_t(edge.from), uint32_t(edge.to)};
    // _NET_WM_STRUT_PARTIAL takes all twelve values and _NET_WM_STRUT only the first four, so one
    // array serves both, and every edge gets the same from/to span. For example, top 40 with from
    // 0 and to 1919 keeps 40 pixels along the top for x 0 to 1919.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, partial, XCB_ATOM_CARDINAL, 32, 12, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, strut, XCB_ATOM_CARDINAL, 32, 4, values);
    xcb_flush(c);
}

bool CompositorRunning()
{
    xcb_connection_t *c = XcbConnection();
    // With no X connection, only a Wayland session counts as composited.
    if (!c)
        return QGuiApplication::platformName() == QLatin1String("wayland");
    // A compositing manager owns the selection _NET_WM_CM_Sn of its X screen; Qt
    // runs on one X screen (several monitors are one screen under RandR).
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, "_NET_WM_CM_S0")), nullptr);
    // No owner means no compositing manager, so the answer is false.
    const bool owned = reply && reply->owner != XCB_NONE;
    free(reply);
    return owned;
}

#else

// Built without XCB: no edge can be reserved, and the state setters below accept their arguments
// and do nothing.
bool CanReserveScreenEdge()
{
    return false;
}

void ReserveScreenEdge(QWidget *, const ScreenEdgeReservation &)
{
}

bool CompositorRunning()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

void SetSkipTaskbar(QWidget *, bool)
{
}

void SetSkipPager(QWidget *, bool)
{
}

#endif

namespace {

bool IsProgramWindow(const QWidget *widget)
{
    // Only top-level windows other than popups, tool tips and the desktop get the task-list state;
    // menus and tips are left alone.
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

} // namespace

WindowManagerWatch::WindowManagerWatch(QObject *parent)
    : QObject(parent)
{
#ifdef ORVANE_HAVE_XCB
    // The atoms are set and the filter installed only when there is an X connection. A zero
    // m_frameExtents is what makes watching() false, and the destructor removes the filter only
    // when watching() is true.
    if (xcb_connection_t *c = XcbConnection()) {
        m_wmState = Atom(c, "WM_STATE");
        m_frameExtents = Atom(c, "_NET_FRAME_EXTENTS");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
#endif
}

WindowManagerWatch::~WindowManagerWatch()
{
    if (QCoreApplication *app = QCoreApplication::instance(); app && watching())
        app->removeNativeEventFilter(this);
}

bool WindowManagerWatch::tellsFrames() const
{
#ifdef ORVANE_HAVE_XCB
    xcb_connection_t *c = XcbConnection();
    if (!c || !watching())
        return false;
    const xcb_window_t root = XcbRoot(c);
    // Reads up to 4096 atoms of the root's _NET_SUPPORTED list and looks for _NET_FRAME_EXTENTS; a
    // missing or malformed list gives false.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool listed = false;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes, so dividing by four gives the number of atoms.
        listed = std::find(atoms, atoms + xcb_get_property_value_length(reply) / 4, m_frameExtents)
                 != atoms + xcb_get_property_value_length(reply) / 4;
    }
    free(reply);
    return listed;
#else
    return false;
#endif
}

bool WindowManagerWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef ORVANE_HAVE_XCB
    // Never consumes an event: every path returns false, so Qt still handles each one.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit of response_type marks events sent by another client, so masking it lets
    // property notifications made with SendEvent through as well.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    const WId window = change->window;
    // Queued: Qt reads the change (the frame margins, the window state) after this filter.
    if (change->atom == m_frameExtents)
        QMetaObject::invokeMethod(
            this, [this, window] { emit frameChanged(window); }, Qt::QueuedConnection);
    else if (change->atom == m_wmState)
        QMetaObject::invokeMethod(
            this, [this, window] { emit managedChanged(window); }, Qt::QueuedConnection);
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    return false;
}

TaskListVisibility::TaskListVisibility(QObject *parent)
    : QObject(parent)
{
    // Filters the events of every object in the application, so each window's Show is seen.
    QCoreApplication::instance()->installEventFilter(this);
    // Taken on by the window manager (again, after a withdrawal): the states are said again.
    connect(&m_watch, &WindowManagerWatch::managedChanged, this, [this](WId id) {
        // An id that maps to no widget gives null and is ignored.
        QWidget *window = QWidget::find(id);
        if (window && window->isVisible() && IsProgramWindow(window))
            SetSkipPager(window, !m_listed);
    });
}

void TaskListVisibility::setListed(bool listed)
{
    // The flag is stored first, so windows shown later and windows the manager takes on again get
    // the same choice; only visible program windows are changed now.
    m_listed = listed;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && IsProgramWindow(window))
            SetSkipPager(window, !listed);
}

bool TaskListVisibility::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::Show && object->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(object);
        if (IsProgramWindow(widget))
            SetSkipPager(widget, !m_listed);
    }
    // The filter only watches, so the Show event still reaches the widget.
    return false;
}
