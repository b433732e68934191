#pragma once

#include "model/cards/cardmodel.h"
#include "model/games/handrecord.h"
#include "model/games/holdings.h"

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

    // Where a face is in play more than once (Doppelkopf), its state as the strip
    // shows it: cleared once every copy is, marked while the user holds a copy.
    CardState state(CardId card) const;
    // Cards of the group the deck holds still in play: not cleared (marked cards
    // count), each copy of a face a card.
    int cardsLeft(CardGroup group) const;
    // How many times each face is in play (1; 2 in Doppelkopf), and of a face
    // the copies not cleared and those marked.
    int copies() const { return m_copies; }
    int copiesLeft(CardId card) const;
    int copiesMarked(CardId card) const;

    // The deck shown (54, 52, 32 or 24 cards); the others are out of the game,
    // and nothing acts on them.
    int deck() const { return m_deck; }
    // Another deck starts afresh: every card in play, no history.
    void setDeck(int deck);

    // A click's transition, named after the card. Of a face in play twice a
    // left click clears one copy (both gone, it brings one back), a right click
    // marks one (both marked, or none left to mark, it takes the marks back).
    void apply(CardId card, CardAction action);
    // Of a face in play twice, one copy not in the state is put in it.
    void setState(CardId card, CardState state);
    // One step for all the groups, named as the player chose it ("Clear Spades").
    void setGroupsState(const QList<CardGroup> &groups, CardState state, const QString &stepName);

    QUndoStack &history() { return m_history; }

    // The hand in a game: its record, and what the play shows of it.
    const HandRecord &hand() const { return m_hand; }
    const HandAnalysis &analysis() const { return m_analysis; }
    bool inGame() const { return m_hand.game != Game::Free; }
    // Where each unplayed card can be, from the record and the user's marked
    // cards; worked out when first asked after a change.
    const Holdings &holdings() const;
    // A fresh hand of a game (Free for none) on its deck: every card in play, no history.
    void startGame(const HandRecord &hand, int deck);
    // The user's seat: whose marked cards are the user's own. No step: the history
    // keeps the seat as it is now.
    void setMySeat(int seat);
    // The card played by the seat whose turn it is, as one step; refused, nothing changes.
    PlayRefusal play(CardId card);
    // All cards back, tricks, contract and skat cleared, the game and seats kept: one step.
    void newHand(const QString &stepName);
    // The table's setting changed (first lead, contract, trumps, declarer, skat) as
    // one step; cards laid aside go out of play, and come back when no longer.
    void changeHand(const HandRecord &after, const QString &stepName);

signals:
    void cardChanged(CardId card, CardState state);
    void deckChanged(int deck);
    // After every change of the hand record, done, undone or redone.
    void handChanged();
    // After a step that marked a card or took a mark back: the user's own cards changed.
    void marksChanged();

private:
    friend class CardStep;
    struct Change {
        CardId card;
        CardState before;
        CardState after;
        int copy = 0;
    };
    static constexpr int MaxCopies = 2;
    // The copy a change to the state would take: one in another state, Normal ones first.
    int copyToChange(CardId card, CardState state) const;
    void record(const QList<Change> &changes, const QString &stepName,
                std::optional<HandRecord> handAfter = std::nullopt);
    void write(CardId card, int copy, CardState state);
    void writeHand(const HandRecord &hand, bool keepMySeat = false);
    CardState &at(CardId card, int copy);
    CardState copyState(CardId card, int copy) const;

    std::array<std::array<std::array<CardState, MaxCopies>, 13>, AllCardGroups.size()> m_states;
    QUndoStack m_history;
    int m_deck = FullDeck;
    int m_copies = 1;
    HandRecord m_hand;
    HandAnalysis m_analysis;
    mutable std::optional<Holdings> m_holdings;
};
