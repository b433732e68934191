#pragma once

#include "model/cardentry.h"

#include <QObject>
#include <optional>

class DeckView;
class QLabel;
class QKeyEvent;
class QWidget;

// Keyboard entry over the strip. A typed card code changes the card as a left
// click would, as a right click with Shift held on its last key; Backspace and
// Escape drop a half-typed code, which a small overlay shows meanwhile. Tab and
// the arrow keys move the focus over the cards in the order of the current
// layout; Space acts on the focused card (Shift+Space as a right click).
class CardKeyboard : public QObject {
    Q_OBJECT

public:
    CardKeyboard(QWidget *strip, DeckView &deck);

    QLabel *overlay() const { return m_overlay; }

signals:
    void cardKeyed(CardId card, Qt::MouseButton button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(QKeyEvent *event);
    bool typed(QChar key, bool shift);
    void moveFocus(int dx, int dy);
    void stepFocus(int step);
    std::optional<CardId> focusedCard() const;
    void showPending();

    QWidget *m_strip;
    DeckView &m_deck;
    QLabel *m_overlay;
    CardCodeEntry m_entry;
};
