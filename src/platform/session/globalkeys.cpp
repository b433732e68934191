#include "platform/session/globalkeys.h"

#include "model/base/diagnostics.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>

#ifdef ORVANE_HAVE_XCB
#include "platform/desktop/xcbconnection.h"

#include <cstdlib>

namespace {

// The keys in the order of GlobalKeys::Key, as their lower-case letters' keysyms.
constexpr std::array<uint32_t, 4> KeySyms = {0x006e /* n */, 0x007a /* z */, 0x0074 /* t */, 0x006b /* k */};
constexpr const char *KeyNames[] = {"Ctrl+Alt+N", "Ctrl+Alt+Z", "Ctrl+Alt+T", "Ctrl+Alt+K"};
constexpr uint16_t Modifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1; // Ctrl+Alt
constexpr uint32_t NumLockSym = 0xff7f;
constexpr uint32_t EscapeSym = 0xff1b;
constexpr uint32_t BackSpaceSym = 0xff08;
constexpr uint8_t BadAccess = 10;

bool IsModifierSym(uint32_t sym)
{
    return (sym >= 0xffe1 && sym <= 0xffee) // Shift, Control, Caps Lock, Meta, Alt, Super, Hyper
           || sym == NumLockSym || sym == 0xfe03 /* ISO_Level3_Shift */ || sym == 0xff7e /* Mode_switch */;
}

} // namespace

bool GlobalKeys::available()
{
    return XcbConnection() != nullptr;
}

GlobalKeys::GlobalKeys(QObject *parent)
    : QObject(parent)
    , m_keycodes(KeySyms.size(), 0)
{
    m_readingTimeout.setSingleShot(true);
    m_readingTimeout.setInterval(5000);
    connect(&m_readingTimeout, &QTimer::timeout, this, &GlobalKeys::stopReading);
    if (XcbConnection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalKeys::~GlobalKeys()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    stopReading();
    ungrab();
}

void GlobalKeys::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        grab();
    } else {
        stopReading();
        ungrab();
    }
}

void GlobalKeys::readKeyboardMapping()
{
    xcb_connection_t *c = XcbConnection();
    const xcb_setup_t *setup = xcb_get_setup(c);
    m_firstKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    m_keysyms.clear();
    m_keysymsPerKeycode = 0;
    if (xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr)) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        m_keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        m_keysymsPerKeycode = reply->keysyms_per_keycode;
        free(reply);
    }
    const auto keycodeOf = [this](uint32_t sym) -> uint8_t {
        for (size_t i = 0; m_keysymsPerKeycode > 0 && i < m_keysyms.size(); ++i)
            if (m_keysyms[i] == sym)
                return static_cast<uint8_t>(m_firstKeycode + int(i) / m_keysymsPerKeycode);
        return 0;
    };
    for (size_t k = 0; k < KeySyms.size(); ++k)
        m_keycodes[k] = keycodeOf(KeySyms[k]);
    // Num Lock is whichever modifier holds its key (Mod2 on most keyboards).
    m_numLockMask = 0;
    const uint8_t numLock = keycodeOf(NumLockSym);
    if (xcb_get_modifier_mapping_reply_t *reply =
            xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr)) {
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
        for (int modifier = 0; numLock && modifier < 8; ++modifier)
            for (int i = 0; i < reply->keycodes_per_modifier; ++i)
                if (codes[modifier * reply->keycodes_per_modifier + i] == numLock)
                    m_numLockMask = static_cast<uint16_t>(1 << modifier);
        free(reply);
    }
}

void GlobalKeys::grab()
{
    xcb_connection_t *c = XcbConnection();
    if (!c || m_grabbed)
        return;
    readKeyboardMapping();
    const xcb_window_t root = XcbRoot(c);
    const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, m_numLockMask,
                                 static_cast<uint16_t>(XCB_MOD_MASK_LOCK | m_numLockMask)};
    // Every request first, then the answers: one round trip for all.
    std::vector<std::pair<size_t, xcb_void_cookie_t>> cookies;
    for (size_t k = 0; k < m_keycodes.size(); ++k) {
        if (!m_keycodes[k])
            continue;
        for (int v = 0; v < 4; ++v) {
            if (v == 2 && !m_numLockMask)
                break;
            // Ctrl+Alt+K freezes the keyboard until the program has it: the code's
            // first keys, typed right after, cannot slip past to the game meanwhile.
            const uint8_t keyboardMode =
                static_cast<Key>(k) == Key::TypeCard ? XCB_GRAB_MODE_SYNC : XCB_GRAB_MODE_ASYNC;
            cookies.emplace_back(k, xcb_grab_key_checked(c, 0, root, Modifiers | variants[v], m_keycodes[k],
                                                         XCB_GRAB_MODE_ASYNC, keyboardMode));
        }
    }
    m_heldElsewhere.clear();
    for (const auto &[k, cookie] : cookies) {
        xcb_generic_error_t *error = xcb_request_check(c, cookie);
        const QString name = QLatin1String(KeyNames[k]);
        if (error && !m_heldElsewhere.contains(name)) {
            m_heldElsewhere.append(name);
            if (error->error_code == BadAccess)
                qCWarning(lcOutside).noquote() << name << "is held by another program; it stays with that program";
            else
                qCWarning(lcOutside).noquote() << name << "cannot be had (X error" << error->error_code << ")";
        }
        free(error);
    }
    for (size_t k = 0; k < m_keycodes.size(); ++k)
        if (!m_keycodes[k])
            qCWarning(lcOutside).noquote() << KeyNames[k] << "is on no key of this keyboard";
    m_grabbed = true;
}

void GlobalKeys::ungrab()
{
    xcb_connection_t *c = XcbConnection();
    if (!c || !m_grabbed)
        return;
    const xcb_window_t root = XcbRoot(c);
    for (uint8_t keycode : m_keycodes)
        if (keycode)
            xcb_ungrab_key(c, keycode, root, XCB_MOD_MASK_ANY);
    xcb_flush(c);
    m_grabbed = false;
    m_heldElsewhere.clear();
}

void GlobalKeys::readCardCode()
{
    xcb_connection_t *c = XcbConnection();
    if (!c || m_reading)
        return;
    xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, XcbRoot(c), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    free(reply);
    if (!grabbed) {
        qCWarning(lcOutside) << "the keyboard is held by another program; no card code is read";
        return;
    }
    m_reading = true;
    m_entry.clear();
    m_readingTimeout.start();
}

void GlobalKeys::stopReading()
{
    if (!m_reading)
        return;
    m_reading = false;
    m_readingTimeout.stop();
    if (xcb_connection_t *c = XcbConnection()) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    m_entry.clear();
    emit pendingChanged(QString());
}

// A key pressed while a card code is read: true while the reading goes on.
bool GlobalKeys::typed(uint8_t keycode, uint16_t state)
{
    const auto sym = [this, keycode](int column) -> uint32_t {
        const int index = (keycode - m_firstKeycode) * m_keysymsPerKeycode + column;
        return column < m_keysymsPerKeycode && index >= 0 && index < int(m_keysyms.size()) ? m_keysyms[index] : 0;
    };
    uint32_t key = sym(0);
    // The keypad's digits, with Num Lock on.
    if ((state & m_numLockMask) && sym(1) >= 0xffb0 && sym(1) <= 0xffb9)
        key = sym(1) - 0xffb0 + '0';
    if (IsModifierSym(key))
        return true;
    if (key == EscapeSym || key == BackSpaceSym)
        return false;
    QChar character;
    if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        character = QChar(char16_t(key)).toUpper();
    else
        return false;
    if (const std::optional<CardId> card = m_entry.type(character)) {
        emit cardTyped(*card, state & XCB_MOD_MASK_SHIFT);
        return false;
    }
    emit pendingChanged(m_entry.pending());
    return !m_entry.pending().isEmpty();
}

bool GlobalKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || (!m_grabbed && !m_reading))
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS: {
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (m_reading) {
            if (!typed(press->detail, press->state))
                stopReading();
            return true;
        }
        xcb_connection_t *c = XcbConnection();
        if (!c || press->event != XcbRoot(c))
            return false;
        for (size_t k = 0; k < m_keycodes.size(); ++k) {
            if (!m_keycodes[k] || press->detail != m_keycodes[k])
                continue;
            const auto key = static_cast<Key>(k);
            qCDebug(lcOutside) << "global key" << KeyNames[k];
            if (key == Key::TypeCard) {
                readCardCode();
                xcb_allow_events(c, XCB_ALLOW_ASYNC_KEYBOARD, press->time);
                xcb_flush(c);
            } else
                emit pressed(key);
            return true;
        }
        return false;
    }
    case XCB_KEY_RELEASE: {
        const auto *release = reinterpret_cast<const xcb_key_release_event_t *>(event);
        xcb_connection_t *c = XcbConnection();
        return m_reading || (c && release->event == XcbRoot(c));
    }
    case XCB_MAPPING_NOTIFY:
        // Another keyboard layout: the keys may sit elsewhere now.
        if (m_grabbed) {
            ungrab();
            grab();
        }
        return false;
    default:
        return false;
    }
}

#else

bool GlobalKeys::available()
{
    return false;
}

GlobalKeys::GlobalKeys(QObject *parent)
    : QObject(parent)
{
}

GlobalKeys::~GlobalKeys() = default;

void GlobalKeys::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

void GlobalKeys::readCardCode()
{
}

void GlobalKeys::stopReading()
{
}

bool GlobalKeys::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}

#endif
