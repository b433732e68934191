/*
 * Keeps the state of each copy of each card, plus the hand record and its analysis, and sends
 * every change through record(), which drops changes that alter nothing and pushes what is left as
 * a CardStep onto the QUndoStack. A push runs the step's redo at once, so all writes go through
 * write() and writeHand(). Both of those drop the cached Holdings when marks or the hand change,
 * and holdings() then works it out again from the marked copies when next asked. Undo writes the
 * before states back in reverse order and restores the earlier record, while keeping the user's
 * current seat.
 */
#include "model/hand/cardtracker.h"

#include <QUndoCommand>

#include <algorithm>

// One step of the history: the cards it changed, each from and to its state,
// and the hand record before and after it, when it changed that.
class CardStep : public QUndoCommand {
public:
    // The hand pair holds the record before and after the step; it is empty when the step leaves
    // the record alone.
    CardStep(CardTracker &tracker, const QList<CardTracker::Change> &changes, const QString &name,
             std::optional<std::pair<HandRecord, HandRecord>> hand)
        : QUndoCommand(name)
        , m_tracker(tracker)
        , m_changes(changes)
        , m_hand(std::move(hand))
    {
    }
    // The user's current seat is kept, so redoing or undoing never moves it.
    void redo() override
    {
        for (const CardTracker::Change &change : m_changes)
            m_tracker.write(change.card, change.copy, change.after);
        if (m_hand)
            m_tracker.writeHand(m_hand->second, true);
        announceMarks();
    }
    void undo() override
    {
        // Reverse order means that if one copy appears in several changes, its earliest before
        // state is the one left in place.
        for (auto change = m_changes.crbegin(); change != m_changes.crend(); ++change)
            m_tracker.write(change->card, change->copy, change->before);
        if (m_hand)
            m_tracker.writeHand(m_hand->first, true);
        announceMarks();
    }

private:
    // Once per step, however many cards it marked.
    void announceMarks()
    {
        // Returns after the first emit, so a step signals once. Taking a mark away counts as well,
        // since the before state is checked.
        for (const CardTracker::Change &change : m_changes)
            if (change.before == CardState::Marked || change.after == CardState::Marked)
                return emit m_tracker.marksChanged();
    }

    // The tracker owns the history that owns this step, so the reference lasts as long as the step
    // does.
    CardTracker &m_tracker;
    QList<CardTracker::Change> m_changes;
    std::optional<std::pair<HandRecord, HandRecord>> m_hand;
};

CardTracker::CardTracker(QObject *parent)
    : QObject(parent)
{
    // Every slot starts Normal, including the second copy, which is unused in one-copy games.
    for (auto &group : m_states)
        for (auto &card : group)
            card.fill(CardState::Normal);
    m_history.setUndoLimit(HistoryLimit);
}

CardState &CardTracker::at(CardId card, int copy)
{
    // The copy must be below MaxCopies and the rank below 13; nothing here checks either.
    return m_states[static_cast<int>(card.group)][card.rank][copy];
}

CardState CardTracker::copyState(CardId card, int copy) const
{
    return m_states[static_cast<int>(card.group)][card.rank][copy];
}

CardState CardTracker::state(CardId card) const
{
    // With one copy, the stored state is shown as it is. With two, the state is derived: one copy
    // cleared and one marked shows Marked, and both cleared shows Cleared.
    if (m_copies == 1)
        return copyState(card, 0);
    return copiesLeft(card) == 0 ? CardState::Cleared : copiesMarked(card) > 0 ? CardState::Marked : CardState::Normal;
}

int CardTracker::copiesLeft(CardId card) const
{
    int left = 0;
    for (int copy = 0; copy < m_copies; ++copy)
        left += copyState(card, copy) != CardState::Cleared;
    return left;
}

int CardTracker::copiesMarked(CardId card) const
{
    int marked = 0;
    for (int copy = 0; copy < m_copies; ++copy)
        marked += copyState(card, copy) == CardState::Marked;
    return marked;
}

int CardTracker::cardsLeft(CardGroup group) const
{
    int left = 0;
    for (int rank = 0; rank < GroupSize(group); ++rank)
        left += InDeck({group, rank}, m_deck) ? copiesLeft({group, rank}) : 0;
    return left;
}

int CardTracker::copyToChange(CardId card, CardState state) const
{
    int chosen = -1;
    // Going from the last copy down, a Normal copy replaces any earlier choice. Aiming at Marked,
    // with copy 0 cleared and copy 1 normal, picks 1; with both normal, picks 0. Returns -1 when
    // every copy is already in the state.
    for (int copy = m_copies - 1; copy >= 0; --copy)
        if (copyState(card, copy) != state && (chosen < 0 || copyState(card, copy) == CardState::Normal))
            chosen = copy;
    return chosen;
}

void CardTracker::apply(CardId card, CardAction action)
{
    if (m_copies == 1)
        return setState(card, StateAfter(state(card), action));
    // In a two-copy game, faces outside the deck are ignored. In a one-copy game, setState checks
    // this.
    if (!InDeck(card, m_deck))
        return;
    const int left = copiesLeft(card);
    if (action == CardAction::Clear)
        return setState(card, left == 0 ? CardState::Normal : CardState::Cleared);
    // Marks one more copy; once every copy left is marked, the marks go back.
    if (left > 0 && copiesMarked(card) == left) {
        // For example, with both copies marked, both go back to Normal in a single step.
        QList<Change> changes;
        for (int copy = 0; copy < m_copies; ++copy)
            if (copyState(card, copy) == CardState::Marked)
                changes.append({card, CardState::Marked, CardState::Normal, copy});
        return record(changes, CardDisplayName(card));
    }
    // With copy 0 marked and copy 1 normal, copy 1 is marked. With every copy cleared, copy 0 goes
    // straight from cleared to marked.
    const int copy = left > 0 ? copyToChange(card, CardState::Marked) : 0;
    record({{card, copyState(card, copy), CardState::Marked, copy}}, CardDisplayName(card));
}

void CardTracker::setDeck(int deck)
{
    // The history is cleared first and the writes bypass record(), so the reset is never a step.
    // All MaxCopies slots are reset, so a second copy left over from a two-copy game is reset too.
    m_history.clear();
    m_deck = deck;
    for (CardId card : AllCards())
        for (int copy = 0; copy < MaxCopies; ++copy)
            if (copyState(card, copy) != CardState::Normal)
                write(card, copy, CardState::Normal);
    emit deckChanged(deck);
}

void CardTracker::setState(CardId card, CardState state)
{
    if (!InDeck(card, m_deck))
        return;
    // -1 means every copy is already in the state, and nothing is recorded.
    const int copy = copyToChange(card, state);
    if (copy >= 0)
        record({{card, copyState(card, copy), state, copy}}, CardDisplayName(card));
}

void CardTracker::setGroupsState(const QList<CardGroup> &groups, CardState state, const QString &stepName)
{
    // Copies already in the state are listed too; record() drops them.
    QList<Change> changes;
    for (CardGroup group : groups)
        for (int rank = 0; rank < GroupSize(group); ++rank)
            if (InDeck({group, rank}, m_deck))
                for (int copy = 0; copy < m_copies; ++copy)
                    changes.append({{group, rank}, copyState({group, rank}, copy), state, copy});
    record(changes, stepName);
}

void CardTracker::record(const QList<Change> &changes, const QString &stepName, std::optional<HandRecord> handAfter)
{
    QList<Change> real;
    for (const Change &change : changes)
        if (change.before != change.after)
            real.append(change);
    std::optional<std::pair<HandRecord, HandRecord>> hand;
    // The record is part of the step only when it actually differs.
    if (handAfter && *handAfter != m_hand)
        hand.emplace(m_hand, *handAfter);
    // A step that changes nothing is no step.
    if (!real.isEmpty() || hand)
        m_history.push(new CardStep(*this, real, stepName, std::move(hand)));
}

void CardTracker::startGame(const HandRecord &hand, int deck)
{
    // The copy count is set before the deck is reset. writeHand then takes the new record's seat,
    // since keepMySeat is false.
    m_copies = Copies(hand.game);
    setDeck(hand.game == Game::Free ? deck : GameDeck(hand.game));
    writeHand(hand);
}

PlayRefusal CardTracker::play(CardId card)
{
    // Held by the user when every copy left is the user's.
    const int left = copiesLeft(card);
    // The user holds the card when every copy left is marked; for example, one copy cleared and
    // the other marked.
    const PlayRefusal refusal = CheckPlay(m_hand, card, left > 0 && copiesMarked(card) == left);
    if (refusal != PlayRefusal::None)
        return refusal;
    HandRecord after = m_hand;
    after.plays.append(card);
    // The user plays their own copy; another seat one the user does not hold.
    int copy = copyToChange(card, CardState::Cleared);
    if (m_analysis.toPlay == m_hand.mySeat)
        for (int each = 0; each < m_copies; ++each)
            if (copyState(card, each) == CardState::Marked)
                copy = each;
    // If every copy is already cleared, copy is -1 and copy 0 is used. Its change from cleared to
    // cleared is dropped, so only the record change is pushed.
    record({{card, copyState(card, std::max(copy, 0)), CardState::Cleared, std::max(copy, 0)}}, CardDisplayName(card),
           after);
    return PlayRefusal::None;
}

void CardTracker::newHand(const QString &stepName)
{
    QList<Change> changes;
    for (CardId card : AllCards())
        if (InDeck(card, m_deck))
            for (int copy = 0; copy < m_copies; ++copy)
                changes.append({card, copyState(card, copy), CardState::Normal, copy});
    HandRecord after = m_hand;
    after.plays.clear();
    after.contract.reset();
    after.skat.clear();
    after.dummyCards.clear();
    after.skatDeclarer = NoSeat;
    // Euchre's trumps and Sauspiel's called ace are named hand by hand.
    after.suit.reset();
    after.alone = false;
    // The card changes and the cleared record form one step, so a single undo brings the whole
    // hand back.
    record(changes, stepName, after);
}

void CardTracker::changeHand(const HandRecord &after, const QString &stepName)
{
    // Cards laid aside go out of play.
    QList<Change> changes;
    // Only copy 0 of a card is changed here.
    for (CardId card : after.skat)
        if (InDeck(card, m_deck) && !m_hand.skat.contains(card))
            changes.append({card, copyState(card, 0), CardState::Cleared});
    // Cards no longer laid aside come back into play.
    for (CardId card : m_hand.skat)
        if (!after.skat.contains(card) && !after.played(card))
            changes.append({card, copyState(card, 0), CardState::Normal});
    record(changes, stepName, after);
}

void CardTracker::setMySeat(int seat)
{
    if (seat == m_hand.mySeat)
        return;
    HandRecord hand = m_hand;
    hand.mySeat = seat;
    // Goes around the history, so later undos keep this seat.
    writeHand(hand);
}

void CardTracker::writeHand(const HandRecord &hand, bool keepMySeat)
{
    // keepMySeat lets undo and redo restore a record without changing the seat set through
    // setMySeat.
    const int mySeat = m_hand.mySeat;
    m_hand = hand;
    if (keepMySeat)
        m_hand.mySeat = mySeat;
    m_analysis = Analyse(m_hand);
    // The analysis is rebuilt now, but Holdings waits until holdings() is next called.
    m_holdings.reset();
    emit handChanged();
}

const Holdings &CardTracker::holdings() const
{
    if (!m_holdings) {
        QList<CardId> mine;
        // Each face is listed once per marked copy, the count WorkOutHoldings uses for the user's
        // copies.
        for (CardId card : AllCards())
            for (int copy = 0; copy < copiesMarked(card); ++copy)
                mine.append(card);
        m_holdings = WorkOutHoldings(m_hand, m_analysis, mine);
    }
    return *m_holdings;
}

void CardTracker::write(CardId card, int copy, CardState state)
{
    // Only changes into or out of Marked affect Holdings, since the hand record's changes reset it
    // in writeHand; clearing a normal copy keeps the cache.
    if (at(card, copy) == CardState::Marked || state == CardState::Marked)
        m_holdings.reset();
    at(card, copy) = state;
    // The signal carries the face's combined state, not this copy's state.
    emit cardChanged(card, this->state(card));
}
