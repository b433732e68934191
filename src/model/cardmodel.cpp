#include "model/cardmodel.h"

namespace {
const char Ranks[] = "23456789TJQKA";
const char *const RankNames[] = {"Two",  "Three", "Four", "Five",  "Six",  "Seven", "Eight",
                                 "Nine", "Ten",   "Jack", "Queen", "King", "Ace"};
} // namespace

QString GroupName(CardGroup group)
{
    switch (group) {
    case CardGroup::Spades:
        return QStringLiteral("Spades");
    case CardGroup::Hearts:
        return QStringLiteral("Hearts");
    case CardGroup::Diamonds:
        return QStringLiteral("Diamonds");
    case CardGroup::Clubs:
        return QStringLiteral("Clubs");
    case CardGroup::Jokers:
        return QStringLiteral("Jokers");
    }
    return {};
}

QString CardCode(CardId card)
{
    if (card.group == CardGroup::Jokers)
        return card.rank == 0 ? QStringLiteral("BJ") : QStringLiteral("SJ");
    return QString(QLatin1Char(Ranks[card.rank])) + GroupName(card.group).at(0);
}

QString CardDisplayName(CardId card)
{
    if (card.group == CardGroup::Jokers)
        return card.rank == 0 ? QStringLiteral("Big Joker") : QStringLiteral("Small Joker");
    return QString::fromLatin1(RankNames[card.rank]) + QStringLiteral(" of ") + GroupName(card.group);
}

CardState StateAfter(CardState before, CardAction action)
{
    if (action == CardAction::Clear)
        return before == CardState::Cleared ? CardState::Normal : CardState::Cleared;
    return before == CardState::Marked ? CardState::Normal : CardState::Marked;
}
