#pragma once

#include "model/cards/cardentry.h"

#include <QObject>
#include <array>
#include <optional>

class DeckView;
class QLabel;
class QKeyEvent;
class QWidget;

// Keyboard entry over the strip. A typed card code changes the card as a left
// click would, as a right click with Shift held on its last key; Backspace and
// Escape drop a half-typed code, which a small overlay shows meanwhile. Tab and
// the arrow keys move the focus over the cards and the two menu pictures in the
// order of the current layout; Space acts on the focused card (Shift+Space as a
// right click). F10 and Alt pressed and released alone ask for the main menu,
// Shift+F10 and the Menu key for the card menu.
class CardKeyboard : public QObject {
    Q_OBJECT

public:
    CardKeyboard(QWidget *strip, DeckView &deck, std::array<QWidget *, 2> menuPictures);

    QLabel *overlay() const { return m_overlay; }
    // Shows a code typed elsewhere (a global key's) in the overlay, until it is whole or dropped.
    void showCode(const QString &code);

signals:
    void cardKeyed(CardId card, Qt::MouseButton button);
    // 0 the main menu, 1 the card menu.
    void menuKeyed(int menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(QKeyEvent *event);
    bool menuKey(QKeyEvent *event);
    QWidget *focusedStop() const;
    bool typed(QChar key, bool shift);
    void moveFocus(int dx, int dy);
    void stepFocus(int step);
    std::optional<CardId> focusedCard() const;
    void showPending();

    QWidget *m_strip;
    DeckView &m_deck;
    std::array<QWidget *, 2> m_menuPictures;
    // Alt went down and nothing else happened since: its release opens the main menu.
    bool m_altAlone = false;
    QLabel *m_overlay;
    CardCodeEntry m_entry;
};
