#include "model/gamerules.h"

#include <QRegularExpression>

namespace {

constexpr int Ten = 8, Jack = 9, Queen = 10, King = 11, Ace = 12;

std::optional<CardGroup> SkatTrumpSuit(SkatGame game)
{
    switch (game) {
    case SkatGame::Clubs:
        return CardGroup::Clubs;
    case SkatGame::Spades:
        return CardGroup::Spades;
    case SkatGame::Hearts:
        return CardGroup::Hearts;
    case SkatGame::Diamonds:
        return CardGroup::Diamonds;
    case SkatGame::Grand:
    case SkatGame::Null:
        break;
    }
    return std::nullopt;
}

// Skat's order within a suit outside Null: A 10 K Q 9 8 7.
int SkatSuitOrder(int rank)
{
    switch (rank) {
    case Ace:
        return 7;
    case Ten:
        return 6;
    case King:
        return 5;
    case Queen:
        return 4;
    default:
        return rank - 4; // 9, 8, 7 -> 3, 2, 1
    }
}

// The jacks among themselves: clubs, spades, hearts, diamonds.
int JackOrder(CardGroup suit)
{
    switch (suit) {
    case CardGroup::Clubs:
        return 4;
    case CardGroup::Spades:
        return 3;
    case CardGroup::Hearts:
        return 2;
    default:
        return 1;
    }
}

} // namespace

const QStringList &GameWords()
{
    static const QStringList words{QStringLiteral("Free"), QStringLiteral("Hearts"), QStringLiteral("Spades"),
                                   QStringLiteral("Bridge"), QStringLiteral("Skat")};
    return words;
}

const QStringList &SeatWords()
{
    static const QStringList words{QStringLiteral("North"),    QStringLiteral("East"),
                                   QStringLiteral("South"),    QStringLiteral("West"),
                                   QStringLiteral("Forehand"), QStringLiteral("Middlehand"),
                                   QStringLiteral("Rearhand")};
    return words;
}

int SeatCount(Game game)
{
    return game == Game::Free ? 0 : game == Game::Skat ? 3 : 4;
}

int GameDeck(Game game)
{
    return game == Game::Skat ? 32 : 52;
}

int DefaultSeat(Game game)
{
    return game == Game::Skat ? Forehand : South;
}

int SeatFromWord(Game game, int seatWord)
{
    const int offset = game == Game::Skat ? SkatSeatWordOffset : 0;
    const int seat = seatWord - offset;
    return seat >= 0 && seat < SeatCount(game) ? seat : DefaultSeat(game);
}

int SeatWord(Game game, int seat)
{
    return (game == Game::Skat ? SkatSeatWordOffset : 0) + seat;
}

bool HasPartnerships(Game game)
{
    return game == Game::Spades || game == Game::Bridge;
}

std::optional<Contract> ParseContract(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([1-7])\\s*(NT|C|D|H|S)\\s*(XX|X)?\\s+([NESW])\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    Contract contract;
    contract.level = match.captured(1).toInt();
    const QString strain = match.captured(2).toUpper();
    if (strain == QLatin1String("C"))
        contract.trumps = CardGroup::Clubs;
    else if (strain == QLatin1String("D"))
        contract.trumps = CardGroup::Diamonds;
    else if (strain == QLatin1String("H"))
        contract.trumps = CardGroup::Hearts;
    else if (strain == QLatin1String("S"))
        contract.trumps = CardGroup::Spades;
    contract.doubled = static_cast<int>(match.capturedLength(3));
    contract.declarer = static_cast<int>(QStringLiteral("NESW").indexOf(match.captured(4).toUpper()));
    return contract;
}

QString ContractCall(const Contract &contract)
{
    static const QString strains = QStringLiteral("SHDC");
    const QString strain = contract.trumps ? QString(strains[static_cast<int>(*contract.trumps)]) : QStringLiteral("NT");
    return QString::number(contract.level) + strain + QString(contract.doubled, QLatin1Char('X'));
}

Follow TrickRules::follows(CardId card) const
{
    if (game == Game::Skat && isTrump(card))
        return Follow::Trumps;
    return static_cast<Follow>(card.group);
}

bool TrickRules::isTrump(CardId card) const
{
    if (game == Game::Skat) {
        if (!skatGame || *skatGame == SkatGame::Null)
            return false;
        return card.rank == Jack || SkatTrumpSuit(*skatGame) == card.group;
    }
    return trumps == card.group;
}

int TrickRules::strength(CardId card) const
{
    if (game != Game::Skat || !skatGame || *skatGame == SkatGame::Null)
        return card.rank;
    if (card.rank == Jack)
        return 100 + JackOrder(card.group);
    return SkatSuitOrder(card.rank);
}

int TrickRules::winner(const QList<CardId> &trick) const
{
    int best = 0;
    for (int i = 1; i < trick.size(); ++i) {
        const CardId card = trick[i];
        const CardId top = trick[best];
        const bool beats = isTrump(card) != isTrump(top)
                               ? isTrump(card)
                               : follows(card) == follows(top) && strength(card) > strength(top);
        if (beats)
            best = i;
    }
    return best;
}

int CardPoints(Game game, CardId card)
{
    if (game == Game::Hearts) {
        if (card.group == CardGroup::Hearts)
            return 1;
        return card == CardId{CardGroup::Spades, Queen} ? 13 : 0;
    }
    if (game == Game::Skat) {
        switch (card.rank) {
        case Ace:
            return 11;
        case Ten:
            return 10;
        case King:
            return 4;
        case Queen:
            return 3;
        case Jack:
            return 2;
        default:
            return 0;
        }
    }
    return 0;
}

int HighCardPoints(CardId card)
{
    return card.rank >= Jack ? card.rank - Jack + 1 : 0;
}
