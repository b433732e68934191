#include "model/cardmodel.h"
#include "model/stringtable.h"

namespace {
const char Ranks[] = "23456789TJQKA";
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

// From the string table, so that a translation names the cards too.
QString CardDisplayName(CardId card)
{
    if (card.group == CardGroup::Jokers)
        return ResString(card.rank == 0 ? TextId::BigJokerName : TextId::SmallJokerName);
    constexpr TextId ranks[13] = {TextId::RankTwo, TextId::RankThree, TextId::RankFour,  TextId::RankFive,
                                  TextId::RankSix, TextId::RankSeven, TextId::RankEight, TextId::RankNine,
                                  TextId::RankTen, TextId::RankJack,  TextId::RankQueen, TextId::RankKing,
                                  TextId::RankAce};
    constexpr TextId suits[4] = {TextId::SpadesName, TextId::HeartsName, TextId::DiamondsName, TextId::ClubsName};
    return ResString(TextId::RankOfSuit)
        .arg(ResString(ranks[card.rank]), ResString(suits[static_cast<int>(card.group)]));
}

CardState StateAfter(CardState before, CardAction action)
{
    if (action == CardAction::Clear)
        return before == CardState::Cleared ? CardState::Normal : CardState::Cleared;
    return before == CardState::Marked ? CardState::Normal : CardState::Marked;
}
