#include "model/cards/cardmodel.h"
#include "model/text/stringtable.h"

namespace {
const char Ranks[] = "23456789TJQKA";
FaceSet Faces = FaceSet::French;
} // namespace

void ShowFaces(FaceSet faces)
{
    Faces = faces;
}

FaceSet ShownFaces()
{
    return Faces;
}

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

QString SuitName(CardGroup suit)
{
    constexpr TextId french[4] = {TextId::SpadesName, TextId::HeartsName, TextId::DiamondsName, TextId::ClubsName};
    constexpr TextId german[4] = {TextId::LeavesName, TextId::RedHeartsName, TextId::BellsName, TextId::AcornsName};
    const int index = static_cast<int>(suit);
    if (index < 0 || index >= 4)
        return {};
    return ResString(Faces == FaceSet::German ? german[index] : french[index]);
}

QString GroupCaption(CardGroup group)
{
    constexpr TextId french[5] = {TextId::SpadesItem, TextId::HeartsItem, TextId::DiamondsItem, TextId::ClubsItem,
                                  TextId::JokersItem};
    constexpr TextId german[5] = {TextId::LeavesItem, TextId::RedHeartsItem, TextId::BellsItem, TextId::AcornsItem,
                                  TextId::JokersItem};
    const int index = static_cast<int>(group);
    if (index < 0 || index >= 5)
        return {};
    return ResString(Faces == FaceSet::German ? german[index] : french[index]);
}

QString RankName(int rank)
{
    constexpr TextId ranks[13] = {TextId::RankTwo, TextId::RankThree, TextId::RankFour,  TextId::RankFive,
                                  TextId::RankSix, TextId::RankSeven, TextId::RankEight, TextId::RankNine,
                                  TextId::RankTen, TextId::RankJack,  TextId::RankQueen, TextId::RankKing,
                                  TextId::RankAce};
    if (rank < 0 || rank >= 13)
        return {};
    if (Faces == FaceSet::German) {
        if (rank == 9)
            return ResString(TextId::RankUnter);
        if (rank == 10)
            return ResString(TextId::RankOber);
        if (rank == 12)
            return ResString(TextId::RankDaus);
    }
    return ResString(ranks[rank]);
}

QStringList ShownRankLetters()
{
    return ResString(Faces == FaceSet::German ? TextId::GermanRankLetters : TextId::RankLetters)
        .split(QLatin1Char(' '));
}

// From the string table, so that a translation names the cards too.
QString CardDisplayName(CardId card)
{
    if (card.group == CardGroup::Jokers)
        return ResString(card.rank == 0 ? TextId::BigJokerName : TextId::SmallJokerName);
    return ResString(Faces == FaceSet::German ? TextId::GermanRankOfSuit : TextId::RankOfSuit)
        .arg(RankName(card.rank), SuitName(card.group));
}

CardState StateAfter(CardState before, CardAction action)
{
    if (action == CardAction::Clear)
        return before == CardState::Cleared ? CardState::Normal : CardState::Cleared;
    return before == CardState::Marked ? CardState::Normal : CardState::Marked;
}
