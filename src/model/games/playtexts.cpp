/*
 * Turns seats, sides, game types, cards, contracts and refused plays into display text, mostly by
 * looking up strings in the string table through ResString and filling in their placeholders. Seat
 * names go through SeatWord into a fixed table of seven text ids. Card lists are first grouped by
 * suit with the local BySuit helper, then written either compactly, as suit signs and rank
 * letters, or in words, as rank and suit names. Nothing here keeps state: each function builds its
 * text from its arguments alone.
 */
#include "model/games/playtexts.h"

#include "model/text/stringtable.h"
#include <QRegularExpression>

namespace {
// In the order of SeatWords().
constexpr std::array<TextId, 7> Seats{TextId::SeatNorth,    TextId::SeatEast,       TextId::SeatSouth,
                                      TextId::SeatWest,     TextId::SeatForehand,   TextId::SeatMiddlehand,
                                      TextId::SeatRearhand};
// A suit's sign is looked up by the group's numeric value, so the four signs must follow the order
// of the first four CardGroup values; jokers never reach this string.
const QString SuitSigns = QStringLiteral("♠♥♦♣");
} // namespace

QString SeatName(Game game, int seat)
{
    // A negative seat or one past the game's seat count gives empty text, and SeatLetter and
    // HolderWords then get empty text as well.
    if (seat < 0 || seat >= SeatCount(game))
        return {};
    return ResString(Seats[SeatWord(game, seat)]);
}

QString SeatLetter(Game game, int seat)
{
    return SeatName(game, seat).left(1);
}

QString SideName(Game game, int seat)
{
    // With partnerships, even seats form one side and odd seats the other; for example, seat 3
    // gives the East-West text.
    if (!HasPartnerships(game))
        return SeatName(game, seat);
    return ResString(seat % 2 == 0 ? TextId::NorthSouth : TextId::EastWest);
}

QString FollowName(Follow suit)
{
    // Trumps reuse the menu caption, with its access key and ellipsis stripped; any other follow
    // is cast straight to a CardGroup, so its value must match that group's.
    if (suit == Follow::Trumps)
        return PlainCaption(ResString(TextId::TrumpsMenu));
    return SuitName(static_cast<CardGroup>(suit));
}

QString SkatGameName(SkatGame game)
{
    switch (game) {
    case SkatGame::Grand:
        return ResString(TextId::GrandName);
    case SkatGame::Null:
        return ResString(TextId::NullName);
    case SkatGame::Clubs:
        return SuitName(CardGroup::Clubs);
    case SkatGame::Spades:
        return SuitName(CardGroup::Spades);
    case SkatGame::Hearts:
        return SuitName(CardGroup::Hearts);
    case SkatGame::Diamonds:
        return SuitName(CardGroup::Diamonds);
    }
    // Reached only for a value that is none of the listed games, which then gets empty text.
    return {};
}

QString TypeName(const HandRecord &hand)
{
    const GameType &type = hand.type();
    if (hand.game == Game::Skat)
        return SkatGameName(hand.skatGame);
    // A game of one type says nothing until its choice is made.
    if (hand.row().types.size() < 2 && (type.choice == GameType::Choice::None || !hand.suit))
        return {};
    // From here on the type has a name, and it stands alone until a suit is chosen or when the
    // type takes no choice.
    const QString name = ResString(type.name);
    if (!hand.suit || type.choice == GameType::Choice::None)
        return name;
    // A called-ace type names the chosen suit's rank-12 card by its display name; other choices
    // name only the suit. TypeSuitText joins the two.
    const QString suit = type.choice == GameType::Choice::CalledAce ? CardDisplayName(CardId{*hand.suit, 12})
                                                                    : SuitName(*hand.suit);
    return ResString(TextId::TypeSuitText).arg(name, suit);
}

QString TeamName(const HandRecord &hand, int team)
{
    // Any team other than 0 takes the second name, so only two sides are ever named.
    return ResString(hand.row().sideNames[team == 0 ? 0 : 1]);
}

QString CardShort(CardId card)
{
    // Jokers have no suit sign, so they fall back to their card code.
    if (card.group == CardGroup::Jokers)
        return CardCode(card);
    return ShownRankLetters().value(card.rank) + SuitSigns[static_cast<int>(card.group)];
}

namespace {
// Suit by suit in the deck's order, each from its top.
QList<QList<CardId>> BySuit(const QList<CardId> &cards)
{
    QList<QList<CardId>> suits;
    for (int group = 0; group < 4; ++group) {
        QList<CardId> suit;
        // Ranks are scanned from 12 down, so each suit lists its highest rank first. Because each
        // face is only tested with contains, a face given twice appears once. Groups past 3, such
        // as jokers, are dropped.
        for (int rank = 12; rank >= 0; --rank)
            if (cards.contains(CardId{CardGroup(group), rank}))
                suit.append(CardId{CardGroup(group), rank});
        // Empty suits are skipped, so callers can take first() of every suit returned.
        if (!suit.isEmpty())
            suits.append(suit);
    }
    return suits;
}
} // namespace

QString HolderShort(Game game, int seat, const QList<CardId> &cards)
{
    return SeatLetter(game, seat) + QStringLiteral(": ") + CardsShort(cards);
}

QString CardsShort(const QList<CardId> &cards)
{
    const QStringList letters = ShownRankLetters();
    QStringList suits;
    for (const QList<CardId> &suit : BySuit(cards)) {
        QStringList ranks;
        for (CardId card : suit)
            ranks << letters.value(card.rank);
        // A suit's sign is followed directly by its space-separated ranks, and suits are separated
        // by single spaces, giving text like "♠Q ♥10 9". No cards give empty text.
        suits << SuitSigns[static_cast<int>(suit.first().group)] + ranks.join(QLatin1Char(' '));
    }
    return suits.join(QLatin1Char(' '));
}

QString HolderWords(Game game, int seat, const QList<CardId> &cards)
{
    QStringList suits;
    for (const QList<CardId> &suit : BySuit(cards)) {
        QStringList ranks;
        for (CardId card : suit)
            ranks << RankName(card.rank);
        // The last rank is split off: a lone rank stands by itself, while two or more are
        // comma-joined and passed with the last one to ListEndText.
        const QString last = ranks.takeLast();
        const QString named = ranks.isEmpty() ? last : ResString(TextId::ListEndText).arg(ranks.join(QStringLiteral(", ")), last);
        suits << ResString(TextId::RanksOfSuitText).arg(named, SuitName(suit.first().group));
    }
    return ResString(TextId::HolderText).arg(SeatName(game, seat), suits.join(QStringLiteral(", ")));
}

QString ContractWords(const Contract &contract)
{
    // A contract without trumps is a no-trumps contract.
    const QString strain =
        contract.trumps ? SuitName(*contract.trumps) : ResString(TextId::NoTrumpsName);
    QString words = QString::number(contract.level) + QLatin1Char(' ') + strain;
    // Each level of doubling adds one X; for example, a doubled value of 2 gives "4 Spades XX".
    if (contract.doubled > 0)
        words += QLatin1Char(' ') + QString(contract.doubled, QLatin1Char('X'));
    return words;
}

QString RefusalText(PlayRefusal refusal, CardId card, Game game, int seatToPlay)
{
    // NotInGame, None and any other value give empty text.
    switch (refusal) {
    case PlayRefusal::AlreadyPlayed:
        return ResString(TextId::RefusedPlayedText).arg(CardDisplayName(card));
    case PlayRefusal::HeldByMe:
        return ResString(TextId::RefusedHeldText).arg(CardDisplayName(card), SeatName(game, seatToPlay));
    case PlayRefusal::LaidAside:
        return ResString(TextId::RefusedSkatText).arg(CardDisplayName(card));
    case PlayRefusal::HandOver:
        return ResString(TextId::RefusedOverText);
    case PlayRefusal::NotInGame:
    case PlayRefusal::None:
        break;
    }
    return {};
}

QString PlainCaption(const QString &caption)
{
    QString plain = caption;
    // The lookahead removes each ampersand that is not followed by another, so "&Open" becomes
    // "Open" and "A && B" becomes "A & B". The ellipsis is then removed and the result trimmed.
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return plain.remove(QStringLiteral("…")).trimmed();
}
