#pragma once

#include "model/hand/cardtracker.h"

#include <QObject>
#include <array>
#include <optional>

class CardImage;
class QWidget;

// The action of a mouse button released over a card; none for the buttons that leave it be.
std::optional<CardAction> CardActionFor(Qt::MouseButton button);

// The 54 card pictures of the strip: a view of the card tracker, showing each
// card's face for its state (white in play, grey marked, none cleared).
class DeckView : public QObject {
    Q_OBJECT

public:
    DeckView(QWidget *window, const CardTracker &cards);

    CardImage *card(CardId card) const;
    CardImage *card(CardGroup group, int rank) const { return card(CardId{group, rank}); }

    // Gives every card the picture of its state.
    void refreshFaces();
    // Names every card for screen readers, and from now on each change of state.
    // Not before the window is shown: the first name starts the screen reader
    // bridge, whose round trips would otherwise hold up the window's mapping.
    void nameCards();
    // Names every card again (the faces shown changed), once they are named.
    void renameCards();

    int deck() const { return m_cards.deck(); }

    // View > Holders: each unplayed card shows the seat that surely holds it in
    // its corner, and says it in its name ("Queen of Spades, with West").
    void showHolders(bool shown);

    template <typename F> void forEachCard(F f) const
    {
        for (CardId id : AllCards())
            f(id.group, id.rank, card(id));
    }

signals:
    // A mouse button was released over a card.
    void cardReleased(CardId card, Qt::MouseButton button);

private:
    void showState(CardId card, CardState state) const;
    void nameCard(CardId card, CardState state) const;
    void showPicture(CardId card, CardState state) const;
    void followHolders();
    QString holderOf(CardId card) const;

    const CardTracker &m_cards;
    std::array<std::array<CardImage *, 13>, AllCardGroups.size()> m_images{};
    bool m_named = false;
    bool m_holders = false;
};
