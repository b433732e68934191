#include "model/cardtracker.h"

#include <QUndoCommand>

// One step of the history: the cards it changed, each from and to its state.
class CardStep : public QUndoCommand {
public:
    CardStep(CardTracker &tracker, const QList<CardTracker::Change> &changes, const QString &name)
        : QUndoCommand(name)
        , m_tracker(tracker)
        , m_changes(changes)
    {
    }
    void redo() override
    {
        for (const CardTracker::Change &change : m_changes)
            m_tracker.write(change.card, change.after);
    }
    void undo() override
    {
        for (auto change = m_changes.crbegin(); change != m_changes.crend(); ++change)
            m_tracker.write(change->card, change->before);
    }

private:
    CardTracker &m_tracker;
    QList<CardTracker::Change> m_changes;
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

void CardTracker::record(const QList<Change> &changes, const QString &stepName)
{
    QList<Change> real;
    for (const Change &change : changes)
        if (change.before != change.after)
            real.append(change);
    // A step that changes nothing is no step.
    if (!real.isEmpty())
        m_history.push(new CardStep(*this, real, stepName));
}

void CardTracker::write(CardId card, CardState state)
{
    at(card) = state;
    emit cardChanged(card, state);
}
