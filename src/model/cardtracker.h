#pragma once

#include "model/cardmodel.h"

#include <QObject>

#include <array>

// The state of every card of the deck: what the strip shows and the group
// commands change. Every change is announced, card by card.
class CardTracker : public QObject {
    Q_OBJECT

public:
    explicit CardTracker(QObject *parent = nullptr);

    CardState state(CardId card) const;

    // A click's transition.
    void apply(CardId card, CardAction action);
    void setState(CardId card, CardState state);
    void setGroupState(CardGroup group, CardState state);

signals:
    void cardChanged(CardId card, CardState state);

private:
    CardState &at(CardId card);

    std::array<std::array<CardState, 13>, AllCardGroups.size()> m_states;
};
