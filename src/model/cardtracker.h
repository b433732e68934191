#pragma once

#include "model/cardmodel.h"

#include <QList>
#include <QObject>
#include <QUndoStack>

#include <array>

// The state of every card of the deck: what the strip shows, the group
// commands change and the player can take back. Every change is announced,
// card by card, and every step that changes something is one step of the history.
class CardTracker : public QObject {
    Q_OBJECT

public:
    // The oldest steps go first beyond this many.
    static constexpr int HistoryLimit = 1000;

    explicit CardTracker(QObject *parent = nullptr);

    CardState state(CardId card) const;
    // Cards of the group the deck holds still in play: not cleared (marked cards count).
    int cardsLeft(CardGroup group) const;

    // The deck shown (54, 52, 32 or 24 cards); the others are out of the game,
    // and nothing acts on them.
    int deck() const { return m_deck; }
    // Another deck starts afresh: every card in play, no history.
    void setDeck(int deck);

    // A click's transition, named after the card.
    void apply(CardId card, CardAction action);
    void setState(CardId card, CardState state);
    // One step for all the groups, named as the player chose it ("Clear Spades").
    void setGroupsState(const QList<CardGroup> &groups, CardState state, const QString &stepName);

    QUndoStack &history() { return m_history; }

signals:
    void cardChanged(CardId card, CardState state);
    void deckChanged(int deck);

private:
    friend class CardStep;
    struct Change {
        CardId card;
        CardState before;
        CardState after;
    };
    void record(const QList<Change> &changes, const QString &stepName);
    void write(CardId card, CardState state);
    CardState &at(CardId card);

    std::array<std::array<CardState, 13>, AllCardGroups.size()> m_states;
    QUndoStack m_history;
    int m_deck = FullDeck;
};
