#include "model/cardtracker.h"

#include <QUndoCommand>

// One step of the history: the cards it changed, each from and to its state,
// and the hand record before and after it, when it changed that.
class CardStep : public QUndoCommand {
public:
    CardStep(CardTracker &tracker, const QList<CardTracker::Change> &changes, const QString &name,
             std::optional<std::pair<HandRecord, HandRecord>> hand)
        : QUndoCommand(name)
        , m_tracker(tracker)
        , m_changes(changes)
        , m_hand(std::move(hand))
    {
    }
    void redo() override
    {
        for (const CardTracker::Change &change : m_changes)
            m_tracker.write(change.card, change.after);
        if (m_hand)
            m_tracker.writeHand(m_hand->second, true);
        announceMarks();
    }
    void undo() override
    {
        for (auto change = m_changes.crbegin(); change != m_changes.crend(); ++change)
            m_tracker.write(change->card, change->before);
        if (m_hand)
            m_tracker.writeHand(m_hand->first, true);
        announceMarks();
    }

private:
    // Once per step, however many cards it marked.
    void announceMarks()
    {
        for (const CardTracker::Change &change : m_changes)
            if (change.before == CardState::Marked || change.after == CardState::Marked)
                return emit m_tracker.marksChanged();
    }

    CardTracker &m_tracker;
    QList<CardTracker::Change> m_changes;
    std::optional<std::pair<HandRecord, HandRecord>> m_hand;
};

CardTracker::CardTracker(QObject *parent)
    : QObject(parent)
{
    for (auto &group : m_states)
        group.fill(CardState::Normal);
    m_history.setUndoLimit(HistoryLimit);
}

CardState &CardTracker::at(CardId card)
{
    return m_states[static_cast<int>(card.group)][card.rank];
}

CardState CardTracker::state(CardId card) const
{
    return m_states[static_cast<int>(card.group)][card.rank];
}

int CardTracker::cardsLeft(CardGroup group) const
{
    int left = 0;
    for (int rank = 0; rank < GroupSize(group); ++rank)
        left += InDeck({group, rank}, m_deck) && state({group, rank}) != CardState::Cleared;
    return left;
}

void CardTracker::apply(CardId card, CardAction action)
{
    setState(card, StateAfter(state(card), action));
}

void CardTracker::setDeck(int deck)
{
    m_history.clear();
    m_deck = deck;
    for (CardId card : AllCards())
        if (state(card) != CardState::Normal)
            write(card, CardState::Normal);
    emit deckChanged(deck);
}

void CardTracker::setState(CardId card, CardState state)
{
    if (!InDeck(card, m_deck))
        return;
    record({{card, this->state(card), state}}, CardDisplayName(card));
}

void CardTracker::setGroupsState(const QList<CardGroup> &groups, CardState state, const QString &stepName)
{
    QList<Change> changes;
    for (CardGroup group : groups)
        for (int rank = 0; rank < GroupSize(group); ++rank)
            if (InDeck({group, rank}, m_deck))
                changes.append({{group, rank}, this->state({group, rank}), state});
    record(changes, stepName);
}

void CardTracker::record(const QList<Change> &changes, const QString &stepName, std::optional<HandRecord> handAfter)
{
    QList<Change> real;
    for (const Change &change : changes)
        if (change.before != change.after)
            real.append(change);
    std::optional<std::pair<HandRecord, HandRecord>> hand;
    if (handAfter && *handAfter != m_hand)
        hand.emplace(m_hand, *handAfter);
    // A step that changes nothing is no step.
    if (!real.isEmpty() || hand)
        m_history.push(new CardStep(*this, real, stepName, std::move(hand)));
}

void CardTracker::startGame(const HandRecord &hand, int deck)
{
    setDeck(hand.game == Game::Free ? deck : GameDeck(hand.game));
    writeHand(hand);
}

PlayRefusal CardTracker::play(CardId card)
{
    const PlayRefusal refusal = CheckPlay(m_hand, card, state(card) == CardState::Marked);
    if (refusal != PlayRefusal::None)
        return refusal;
    HandRecord after = m_hand;
    after.plays.append(card);
    record({{card, state(card), CardState::Cleared}}, CardDisplayName(card), after);
    return PlayRefusal::None;
}

void CardTracker::newHand(const QString &stepName)
{
    QList<Change> changes;
    for (CardId card : AllCards())
        if (InDeck(card, m_deck))
            changes.append({card, state(card), CardState::Normal});
    HandRecord after = m_hand;
    after.plays.clear();
    after.contract.reset();
    after.skat.clear();
    after.dummyCards.clear();
    after.skatDeclarer = NoSeat;
    record(changes, stepName, after);
}

void CardTracker::changeHand(const HandRecord &after, const QString &stepName)
{
    // Cards laid aside go out of play.
    QList<Change> changes;
    for (CardId card : after.skat)
        if (InDeck(card, m_deck) && !m_hand.skat.contains(card))
            changes.append({card, state(card), CardState::Cleared});
    // Cards no longer laid aside come back into play.
    for (CardId card : m_hand.skat)
        if (!after.skat.contains(card) && !after.played(card))
            changes.append({card, state(card), CardState::Normal});
    record(changes, stepName, after);
}

void CardTracker::setMySeat(int seat)
{
    if (seat == m_hand.mySeat)
        return;
    HandRecord hand = m_hand;
    hand.mySeat = seat;
    writeHand(hand);
}

void CardTracker::writeHand(const HandRecord &hand, bool keepMySeat)
{
    const int mySeat = m_hand.mySeat;
    m_hand = hand;
    if (keepMySeat)
        m_hand.mySeat = mySeat;
    m_analysis = Analyse(m_hand);
    m_holdings.reset();
    emit handChanged();
}

const Holdings &CardTracker::holdings() const
{
    if (!m_holdings) {
        QList<CardId> mine;
        for (CardId card : AllCards())
            if (state(card) == CardState::Marked)
                mine.append(card);
        m_holdings = WorkOutHoldings(m_hand, m_analysis, mine);
    }
    return *m_holdings;
}

void CardTracker::write(CardId card, CardState state)
{
    if (at(card) == CardState::Marked || state == CardState::Marked)
        m_holdings.reset();
    at(card) = state;
    emit cardChanged(card, state);
}
