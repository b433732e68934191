#include "model/cards/cardentry.h"

namespace {

std::optional<CardGroup> SuitOf(QChar letter)
{
    switch (letter.toUpper().unicode()) {
    case 'S':
        return CardGroup::Spades;
    case 'H':
        return CardGroup::Hearts;
    case 'D':
        return CardGroup::Diamonds;
    case 'C':
        return CardGroup::Clubs;
    default:
        return std::nullopt;
    }
}

// The rank index (0 the two, 12 the ace) of a rank as typed.
std::optional<int> RankOf(QStringView rank)
{
    static const QString Letters = QStringLiteral("23456789TJQKA");
    if (rank.compare(u"10", Qt::CaseInsensitive) == 0)
        return 8;
    if (rank.size() != 1)
        return std::nullopt;
    const qsizetype index = Letters.indexOf(rank.front().toUpper());
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

// Whether more typing could still make a code of the text.
bool CouldGrow(QStringView text)
{
    if (text.compare(u"1") == 0 || text.compare(u"B", Qt::CaseInsensitive) == 0
        || text.compare(u"S", Qt::CaseInsensitive) == 0)
        return true;
    return RankOf(text).has_value();
}

} // namespace

std::optional<CardId> CardFromCode(QStringView code)
{
    if (code.compare(u"BJ", Qt::CaseInsensitive) == 0)
        return CardId{CardGroup::Jokers, 0};
    if (code.compare(u"SJ", Qt::CaseInsensitive) == 0)
        return CardId{CardGroup::Jokers, 1};
    if (code.size() < 2)
        return std::nullopt;
    const std::optional<CardGroup> suit = SuitOf(code.back());
    const std::optional<int> rank = RankOf(code.chopped(1));
    if (!suit || !rank)
        return std::nullopt;
    return CardId{*suit, *rank};
}

std::optional<CardId> CardCodeEntry::type(QChar key)
{
    m_pending.append(key);
    if (const std::optional<CardId> card = CardFromCode(m_pending)) {
        m_pending.clear();
        return card;
    }
    if (!CouldGrow(m_pending))
        m_pending.clear();
    return std::nullopt;
}
