#include "model/cardmodel.h"

namespace {
const char Ranks[] = "23456789TJQKA";
const char *const RankNames[] = {"Two",  "Three", "Four", "Five",  "Six",  "Seven", "Eight",
                                 "Nine", "Ten",   "Jack", "Queen", "King", "Ace"};
} // namespace

int GroupSize(CardGroup group)
{
    return group == CardGroup::Jokers ? 2 : 13;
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

QString CardCode(CardGroup group, int index)
{
    if (group == CardGroup::Jokers)
        return index == 0 ? QStringLiteral("BJ") : QStringLiteral("SJ");
    return QString(QLatin1Char(Ranks[index])) + GroupName(group).at(0);
}

QString CardDisplayName(CardGroup group, int index)
{
    if (group == CardGroup::Jokers)
        return index == 0 ? QStringLiteral("Big Joker") : QStringLiteral("Small Joker");
    return QString::fromLatin1(RankNames[index]) + QStringLiteral(" of ") + GroupName(group);
}

QChar StateDigit(CardState state)
{
    return QLatin1Char(static_cast<char>('0' + static_cast<int>(state)));
}

QString MakeCardTag(const QString &code, CardState state)
{
    return code + QLatin1Char(' ') + StateDigit(state);
}

QString TagCode(const QString &tag)
{
    return tag.left(2);
}

QChar TagState(const QString &tag)
{
    return tag.size() >= 4 ? tag.at(3) : QChar();
}

std::optional<CardState> StateAfterRelease(QChar stateBefore, Qt::MouseButton button)
{
    // Left never marks and right never clears: each button toggles its own state
    // against Normal and otherwise moves the card into it.
    if (button == Qt::LeftButton)
        return stateBefore == QLatin1Char('2') ? CardState::Normal : CardState::Cleared;
    if (button == Qt::RightButton)
        return stateBefore == QLatin1Char('0') ? CardState::Normal : CardState::Marked;
    return std::nullopt;
}
