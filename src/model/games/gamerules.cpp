#include "model/games/gamerules.h"

#include <QRegularExpression>

namespace {

constexpr int Jack = 9;
const QString RankLetters = QStringLiteral("23456789TJQKA");
const QString SuitLetters = QStringLiteral("SHDC"); // in the order of CardGroup

// Ranks from the ace down, as most games order a suit.
constexpr const char *Natural = "AKQJT98765432";
// Skat's and Schafkopf's card points: the ace 11, the ten 10, king, queen
// (Ober) and jack (Unter) 4, 3 and 2; 120 in a 32-card deck.
constexpr const char *TenCounts = "A=11 T=10 K=4 Q=3 J=2";
// Four jacks, or queens, by suit: clubs, spades, hearts, diamonds (in German
// suits acorns, leaves, hearts, bells).
#define JACKS "JC JS JH JD"
#define QUEENS "QC QS QH QD"

using Choice = GameType::Choice;

// The games, a row each. Where players' rules vary, the row holds the most
// common choice (the README says which).
const QList<GameRules> &Table()
{
    static const QList<GameRules> table{
        {Game::Free, "Free", TextId::GameFree, 52, 1, 0, 0, South, 0, NoSeat, "", 0, 0, 0, true, false, {TextId::DeclarerSideName, TextId::DefendersName}, {}},
        {Game::Hearts, "Hearts", TextId::GameHearts, 52, 1, 4, 0, South, 13, NoSeat, "H=1 QS=13", 26, 0, 0, true,
         false, {TextId::DeclarerSideName, TextId::DefendersName},
         {{"Hearts", TextId::NoTrumpsName, "", 0, Natural, Choice::None, Sides::Each, false, false, ""}}},
        {Game::Spades, "Spades", TextId::GameSpades, 52, 1, 4, 0, South, 13, NoSeat, "", 0, 0, 0, true, false, {TextId::NorthSouth, TextId::EastWest},
         {{"Spades", TextId::SpadesAlwaysTrumps, "", 'S', Natural, Choice::None, Sides::Pairs, false, false, ""}}},
        // The contract names the trumps, or none.
        {Game::Bridge, "Bridge", TextId::GameBridge, 52, 1, 4, 0, South, 13, NoSeat, "", 0, 0, 0, true, false, {TextId::NorthSouth, TextId::EastWest},
         {{"Contract", TextId::ContractItem, "", '*', Natural, Choice::None, Sides::Pairs, false, false, ""}}},
        // In the order of SkatGame.
        {Game::Skat, "Skat", TextId::GameSkat, 32, 1, 3, SkatSeatWordOffset, Forehand, 10, Forehand, TenCounts, 120,
         61, 0, true, false, {TextId::DeclarerSideName, TextId::DefendersName},
         {{"Grand", TextId::GrandName, JACKS, 0, "ATKQ987", Choice::None, Sides::Each, true, false, ""},
          {"Clubs", TextId::ClubsName, JACKS, 'C', "ATKQ987", Choice::None, Sides::Each, true, false, ""},
          {"Spades", TextId::SpadesName, JACKS, 'S', "ATKQ987", Choice::None, Sides::Each, true, false, ""},
          {"Hearts", TextId::HeartsName, JACKS, 'H', "ATKQ987", Choice::None, Sides::Each, true, false, ""},
          {"Diamonds", TextId::DiamondsName, JACKS, 'D', "ATKQ987", Choice::None, Sides::Each, true, false, ""},
          {"Null", TextId::NullName, "", 0, "AKQJT987", Choice::None, Sides::Each, true, true, ""}},
         GermanFaces::Chosen},
        // The maker's side needs three of the five tricks; the right bower
        // (the trumps' jack) and the left (the other jack of its colour) top the trumps.
        {Game::Euchre, "Euchre", TextId::GameEuchre, 24, 1, 4, 0, South, 5, NoSeat, "", 0, 0, 3, true, true, {TextId::NorthSouth, TextId::EastWest},
         {{"Trumps", TextId::TrumpsName, "JT JL", '*', "AKQJT9", Choice::Trumps, Sides::Pairs, true, false, ""}}},
        // Sauspiel: Ober, Unter and hearts trump, the called ace's holder the
        // player's partner; Wenz: the Unter alone; Solo: Ober, Unter and a chosen suit.
        {Game::Schafkopf, "Schafkopf", TextId::GameSchafkopf, 32, 1, 4, 0, South, 8, NoSeat, TenCounts, 120, 61, 0,
         true, false, {TextId::DeclarerSideName, TextId::DefendersName},
         {{"Sauspiel", TextId::SauspielName, QUEENS " " JACKS, 'H', "ATK987", Choice::CalledAce, Sides::Called, true, false, "A*"},
          {"Wenz", TextId::WenzName, JACKS, 0, "ATKQ987", Choice::None, Sides::Alone, true, false, ""},
          {"Solo", TextId::SoloName, QUEENS " " JACKS, '*', "ATK987", Choice::Trumps, Sides::Alone, true, false, ""}},
         GermanFaces::Always},
        // The tournament rules: the ten of hearts highest, then the queens, the
        // jacks and the diamonds; of two equal cards the first wins; Re are the
        // queens of clubs, and wins with 121 of the 240 points.
        {Game::Doppelkopf, "Doppelkopf", TextId::GameDoppelkopf, 24, 2, 4, 0, South, 12, NoSeat, TenCounts, 240, 121, 0,
         true, false, {TextId::ReName, TextId::KontraName},
         {{"Normal", TextId::NormalGameName, "TH " QUEENS " " JACKS, 'D', "ATK9", Choice::None, Sides::Called, false, false, "QC"},
          {"QueenSolo", TextId::QueenSoloName, QUEENS, 0, "ATKJ9", Choice::None, Sides::Alone, true, false, ""},
          {"JackSolo", TextId::JackSoloName, JACKS, 0, "ATKQ9", Choice::None, Sides::Alone, true, false, ""},
          {"SuitSolo", TextId::SuitSoloName, "TH " QUEENS " " JACKS, '*', "ATK9", Choice::Trumps, Sides::Alone, true, false, ""},
          {"Fleshless", TextId::FleshlessName, "", 0, "ATKQJ9", Choice::None, Sides::Alone, true, false, ""}}},
    };
    return table;
}

#undef JACKS
#undef QUEENS

std::optional<CardGroup> SuitOfLetter(QChar letter)
{
    const qsizetype index = SuitLetters.indexOf(letter);
    return index < 0 ? std::nullopt : std::optional<CardGroup>(CardGroup(index));
}

// A card of the rules' own notation: a rank and a suit letter, "T" the trump
// suit, "L" the other of its colour, "*" the chosen suit. None where that suit is none.
std::optional<CardId> RuleCard(QStringView code, std::optional<CardGroup> trumps, std::optional<CardGroup> chosen)
{
    std::optional<CardGroup> suit;
    if (code[1] == QLatin1Char('T'))
        suit = trumps;
    else if (code[1] == QLatin1Char('L'))
        suit = trumps ? std::optional<CardGroup>(SameColour(*trumps)) : std::nullopt;
    else if (code[1] == QLatin1Char('*'))
        suit = chosen;
    else
        suit = SuitOfLetter(code[1]);
    if (!suit)
        return std::nullopt;
    return CardId{*suit, int(RankLetters.indexOf(code[0]))};
}

// The points of every card of a game, summed over its terms.
std::array<int, DeckSize> PointsTable(const char *terms)
{
    std::array<int, DeckSize> points{};
    for (const QString &term : QString::fromLatin1(terms).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString what = term.section(QLatin1Char('='), 0, 0);
        const int value = term.section(QLatin1Char('='), 1).toInt();
        int n = 0;
        for (CardId card : AllCards()) {
            const bool matches = card.group != CardGroup::Jokers
                                 && (what.size() == 2 ? what == CardCode(card)
                                     : RankLetters.contains(what) ? RankLetters.indexOf(what) == card.rank
                                                                  : SuitOfLetter(what[0]) == card.group);
            points[n++] += matches ? value : 0;
        }
    }
    return points;
}

int CardIndexOf(CardId card)
{
    return static_cast<int>(card.group) * 13 + card.rank;
}

} // namespace

const GameRules &RulesOf(Game game)
{
    const QList<GameRules> &table = Table();
    const int index = static_cast<int>(game);
    return table[index >= 0 && index < table.size() ? index : 0];
}

FaceSet FacesFor(Game game, bool germanChosen)
{
    const GermanFaces german = RulesOf(game).germanFaces;
    return german == GermanFaces::Always || (german == GermanFaces::Chosen && germanChosen) ? FaceSet::German
                                                                                            : FaceSet::French;
}

CardGroup SameColour(CardGroup suit)
{
    switch (suit) {
    case CardGroup::Spades:
        return CardGroup::Clubs;
    case CardGroup::Clubs:
        return CardGroup::Spades;
    case CardGroup::Hearts:
        return CardGroup::Diamonds;
    case CardGroup::Diamonds:
        return CardGroup::Hearts;
    case CardGroup::Jokers:
        break;
    }
    return suit;
}

const QStringList &GameWords()
{
    static const QStringList words = [] {
        QStringList words;
        for (const GameRules &row : Table())
            words.append(QString::fromLatin1(row.word));
        return words;
    }();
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
    return RulesOf(game).seats;
}

int GameDeck(Game game)
{
    return RulesOf(game).deck;
}

int Copies(Game game)
{
    return RulesOf(game).copies;
}

int DefaultSeat(Game game)
{
    return RulesOf(game).defaultSeat;
}

int SeatFromWord(Game game, int seatWord)
{
    const int seat = seatWord - RulesOf(game).seatWordOffset;
    return seat >= 0 && seat < SeatCount(game) ? seat : DefaultSeat(game);
}

int SeatWord(Game game, int seat)
{
    return RulesOf(game).seatWordOffset + seat;
}

bool HasPartnerships(Game game)
{
    const GameRules &row = RulesOf(game);
    return !row.types.isEmpty() && row.types.first().sides == Sides::Pairs;
}

TrickRules MakeTrickRules(Game game, const GameType &type, std::optional<CardGroup> suit)
{
    TrickRules rules;
    rules.game = game;
    if (type.trumpSuit == '*')
        rules.trumps = type.choice == Choice::CalledAce ? std::nullopt : suit;
    else if (type.trumpSuit)
        rules.trumps = SuitOfLetter(QLatin1Char(type.trumpSuit));
    for (const QString &code : QString::fromLatin1(type.topTrumps).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (const std::optional<CardId> card = RuleCard(code, rules.trumps, suit))
            rules.topTrumps.append(*card);
    rules.rankOrder = QString::fromLatin1(type.rankOrder);
    rules.firstOfEqualWins = RulesOf(game).firstOfEqualWins;
    return rules;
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
    // Where some cards trump whatever suit they show, all trumps are one suit to follow.
    if (!topTrumps.isEmpty() && isTrump(card))
        return Follow::Trumps;
    return static_cast<Follow>(card.group);
}

bool TrickRules::isTrump(CardId card) const
{
    return trumps == card.group || topTrumps.contains(card);
}

int TrickRules::strength(CardId card) const
{
    if (const qsizetype top = topTrumps.indexOf(card); top >= 0)
        return 100 + int(topTrumps.size() - top);
    return int(rankOrder.size() - rankOrder.indexOf(RankLetters[card.rank]));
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
        if (beats || (!firstOfEqualWins && card == top))
            best = i;
    }
    return best;
}

int CardPoints(Game game, CardId card)
{
    static const std::array<std::array<int, DeckSize>, AllGames.size()> points = [] {
        std::array<std::array<int, DeckSize>, AllGames.size()> points{};
        for (Game each : AllGames)
            points[int(each)] = PointsTable(RulesOf(each).points);
        return points;
    }();
    return points[int(RulesOf(game).game)][CardIndexOf(card)];
}

int HighCardPoints(CardId card)
{
    return card.rank >= Jack ? card.rank - Jack + 1 : 0;
}
