#include "model/cardtracker.h"

CardTracker::CardTracker(QObject *parent)
    : QObject(parent)
{
    for (auto &group : m_states)
        group.fill(CardState::Normal);
}

CardState &CardTracker::at(CardId card)
{
    return m_states[static_cast<int>(card.group)][card.rank];
}

CardState CardTracker::state(CardId card) const
{
    return m_states[static_cast<int>(card.group)][card.rank];
}

void CardTracker::apply(CardId card, CardAction action)
{
    setState(card, StateAfter(state(card), action));
}

void CardTracker::setState(CardId card, CardState state)
{
    CardState &current = at(card);
    if (current == state)
        return;
    current = state;
    emit cardChanged(card, state);
}

void CardTracker::setGroupState(CardGroup group, CardState state)
{
    for (int rank = 0; rank < GroupSize(group); ++rank)
        setState({group, rank}, state);
}
