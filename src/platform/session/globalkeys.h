#pragma once

#include "model/cards/cardentry.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

// The keys that reach the strip wherever the focus is (X11): Ctrl+Alt+N a new
// hand, Ctrl+Alt+Z undo, Ctrl+Alt+T hide or show the strip, and Ctrl+Alt+K the
// next card code typed, read while the focus stays in the game. Each key is
// grabbed on the root window with the lock keys' variants (Caps Lock, Num Lock)
// and read in a native event filter. A key another program holds is logged and
// left to it. Without X11 (Wayland) there are none.
class GlobalKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum class Key { NewHand, Undo, Toggle, TypeCard };
    Q_ENUM(Key)

    explicit GlobalKeys(QObject *parent = nullptr);
    ~GlobalKeys() override;

    // Whether the window system lets a program have keys of its own (X11).
    static bool available();

    // Grabs the keys, or lets them go.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The keys another program holds, as "Ctrl+Alt+T".
    QStringList heldElsewhere() const { return m_heldElsewhere; }

    // Reads the next card code from the keyboard, the focus staying where it is:
    // the keyboard is the program's until the code is whole, a key that makes no
    // code is pressed, or 5 s have passed.
    void readCardCode();
    bool readingCardCode() const { return m_reading; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void pressed(GlobalKeys::Key key);
    // A card code read after Ctrl+Alt+K; marked when Shift was held on its last key.
    void cardTyped(CardId card, bool marked);
    // The code read so far, empty once the reading ends.
    void pendingChanged(const QString &pending);

private:
    void grab();
    void ungrab();
    void readKeyboardMapping();
    bool typed(uint8_t keycode, uint16_t state);
    void stopReading();

    bool m_enabled = false;
    bool m_grabbed = false;
    bool m_reading = false;
    CardCodeEntry m_entry;
    QTimer m_readingTimeout;
    QStringList m_heldElsewhere;
    // The keyboard as the server maps it: keysyms per keycode, from the first keycode.
    std::vector<uint32_t> m_keysyms;
    int m_firstKeycode = 0;
    int m_keysymsPerKeycode = 0;
    uint16_t m_numLockMask = 0;
    // The keycode of each Key, in its order; 0 where the keyboard has none.
    std::vector<uint8_t> m_keycodes;
};
