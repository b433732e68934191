/*
 * Turns a hand record and the state of each card into text for saving. Bridge gets PBN 2.1, the
 * other trick games get a trick-by-trick log with totals, and Free gets a list of its cleared and
 * marked cards. HandText picks the writer by game, and its CardTracker overload wraps the
 * tracker's state lookup in a CardStates function. Both writers run Analyse on the record and read
 * tricks, winners and counts from its result, so nothing here follows the play itself. The helpers
 * in the anonymous namespace turn cards and seats into the notation's letters and escape tag
 * values.
 */
#include "model/hand/handexport.h"

#include "model/hand/cardtracker.h"
#include "model/games/playtexts.h"
#include "model/text/stringtable.h"

#include <QMap>

#include <array>

namespace {

// Indexed by rank, from 0 for the two up to 12 for the ace, so rank 8 gives 'T'.
constexpr char RankLetters[] = "23456789TJQKA";
constexpr char SuitLetters[] = "SHDC"; // in the order of CardGroup
// The suit order of the Deal tag; PbnHand walks this array, so each hand reads spades first.
constexpr std::array<CardGroup, 4> Suits{CardGroup::Spades, CardGroup::Hearts, CardGroup::Diamonds, CardGroup::Clubs};

// The mandatory tag set of PBN, in the order the standard gives it.
const QStringList &MandatoryTags()
{
    // A function-local static, built once on the first call. PbnText both fills its default values
    // and writes its tag lines in this order, so this order is the order in the file.
    static const QStringList tags{QStringLiteral("Event"),      QStringLiteral("Site"),     QStringLiteral("Date"),
                                  QStringLiteral("Board"),      QStringLiteral("West"),     QStringLiteral("North"),
                                  QStringLiteral("East"),       QStringLiteral("South"),    QStringLiteral("Dealer"),
                                  QStringLiteral("Vulnerable"), QStringLiteral("Deal"),     QStringLiteral("Scoring"),
                                  QStringLiteral("Declarer"),   QStringLiteral("Contract"), QStringLiteral("Result")};
    return tags;
}

// PBN's mark for an unknown tag value. The trick log also uses it for an unknown seat or an empty
// card list.
const QString Unknown = QStringLiteral("?");

QString TagLine(const QString &name, QString value)
{
    // A tag value is a PBN string: a quote or a backslash in it is escaped.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    // The replace above doubles backslashes before it escapes quotes, so the backslash added for a
    // quote is not doubled again: a"b becomes a\"b.
    return QStringLiteral("[%1 \"%2\"]\n").arg(name, value);
}

// One seat's cards as the Deal tag gives them: suits in the order spades,
// hearts, diamonds, clubs, each from the ace down; "-" when none is known.
QString PbnHand(const QList<CardId> &cards)
{
    // An empty list gives "-" rather than four empty suits.
    if (cards.isEmpty())
        return QStringLiteral("-");
    QStringList suits;
    // Every suit yields a string even when it is empty, so the join always has three dots: the ace
    // and ten of spades with the king and queen of clubs give "AT...KQ".
    for (CardGroup suit : Suits) {
        QString ranks;
        // Counting down from 12 lists the ranks from the ace.
        for (int rank = 12; rank >= 0; --rank)
            if (cards.contains(CardId{suit, rank}))
                ranks += QLatin1Char(RankLetters[rank]);
        suits.append(ranks);
    }
    return suits.join(QLatin1Char('.'));
}

// The cards in list order as their card codes, separated by spaces, or "?" when there are none.
QString CardList(const QList<CardId> &cards)
{
    QStringList codes;
    for (CardId card : cards)
        codes.append(CardCode(card));
    return codes.isEmpty() ? Unknown : codes.join(QLatin1Char(' '));
}

// Free keeps no tricks, so its text is only the strip. It has one line per cleared or marked card,
// in AllCards order, and leaves out cards in any other state. The text is empty when no card is
// cleared or marked.
QString FreeText(const CardStates &states)
{
    QString text;
    for (CardId card : AllCards()) {
        const CardState state = states(card);
        if (state == CardState::Cleared)
            text += CardDisplayName(card) + ResString(TextId::ClearedSuffix) + QLatin1Char('\n');
        else if (state == CardState::Marked)
            text += CardDisplayName(card) + ResString(TextId::MarkedSuffix) + QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString PbnCard(CardId card)
{
    // Jokers have no PBN suit letter, so they keep their ordinary card code.
    if (card.group == CardGroup::Jokers)
        return CardCode(card);
    // SuitLetters is indexed by the CardGroup value. A heart of rank 8 gives "H" followed by "T",
    // that is "HT".
    return QString(QLatin1Char(SuitLetters[static_cast<int>(card.group)])) + QLatin1Char(RankLetters[card.rank]);
}

QChar PbnSeat(int seat)
{
    // Seats 0 to 3 map to N, E, S and W; NoSeat and any other value give '?'.
    return seat >= 0 && seat < 4 ? QLatin1Char("NESW"[seat]) : QLatin1Char('?');
}

QString HandFileSuffix(Game game)
{
    return game == Game::Bridge ? QStringLiteral("pbn") : QStringLiteral("txt");
}

QString PbnText(const HandRecord &hand, const CardStates &states, QDate date)
{
    const HandAnalysis analysis = Analyse(hand);

    // What the tracker knows of each seat's cards: what it played, the user's
    // own cards still held and dummy's.
    std::array<QList<CardId>, 4> known;
    // Each played card is credited to the seat that played it, as the trick's seatOf works it out
    // from its position.
    for (const Trick &trick : analysis.tricks)
        for (int i = 0; i < trick.cards.size(); ++i)
            known[trick.seatOf(i, 4)].append(trick.cards[i]);
    // The user's own cards are the marked ones not yet played; jokers are skipped. A mySeat
    // outside 0 to 3 skips this step.
    if (hand.mySeat >= 0 && hand.mySeat < 4)
        for (CardId card : AllCards())
            if (card.group != CardGroup::Jokers && states(card) == CardState::Marked && !hand.played(card))
                known[hand.mySeat].append(card);
    // Dummy's cards still in its hand, once shown.
    if (const int dummy = hand.dummy(); dummy != NoSeat)
        for (CardId card : hand.dummyCards)
            if (!hand.played(card) && !known[dummy].contains(card))
                known[dummy].append(card);
    QStringList hands;
    // The hands go from North to West, matching the "N:" start seat that the Deal string names.
    for (int seat = North; seat <= West; ++seat)
        hands.append(PbnHand(known[seat]));

    const int declarer = hand.declarer();
    QMap<QString, QString> values;
    // Every mandatory tag starts as "?", so tags the tracker cannot know, such as Event, Site and
    // the players, are still written.
    for (const QString &tag : MandatoryTags())
        values[tag] = Unknown;
    values[QStringLiteral("Date")] =
        date.isValid() ? date.toString(QStringLiteral("yyyy.MM.dd")) : QStringLiteral("????.??.??");
    values[QStringLiteral("Deal")] = QStringLiteral("N:") + hands.join(QLatin1Char(' '));
    // Without a contract, Declarer, Contract and Result stay "?".
    if (hand.contract) {
        values[QStringLiteral("Declarer")] = PbnSeat(declarer);
        values[QStringLiteral("Contract")] = ContractCall(*hand.contract);
        // Before the last trick, the tricks of the completed ones, as the standard allows.
        values[QStringLiteral("Result")] = QString::number(DeclarerTricks(hand, analysis));
    }

    QString text = QStringLiteral("% PBN 2.1\n");
    for (const QString &tag : MandatoryTags())
        text += TagLine(tag, values[tag]);
    // With no plays, the file ends after the tags and has no Play section.
    if (hand.plays.isEmpty())
        return text;

    // The Play section: each line one trick, its cards in the seats' order from
    // the opening leader; "-" for a card not played, "+" for the one to come.
    text += TagLine(QStringLiteral("Play"), PbnSeat(hand.firstLeader));
    // Maps a seat to its column, counted from the opening leader. With leader 3, seat 1 gives (1 -
    // 3 + 4) % 4 = 2, the third column; adding 4 keeps the left operand non-negative.
    const auto column = [&hand](int seat) { return (seat - hand.firstLeader + 4) % 4; };
    QList<QStringList> lines;
    for (const Trick &trick : analysis.tricks) {
        // Each row starts as four "-", so the columns of seats that have not played in that trick
        // stay marked as unplayed.
        QStringList line(4, QStringLiteral("-"));
        for (int i = 0; i < trick.cards.size(); ++i)
            line[column(trick.seatOf(i, 4))] = PbnCard(trick.cards[i]);
        lines.append(line);
    }
    // While the hand runs and the next player is known, a "+" marks that seat's column. It goes in
    // a fresh row when the last trick is complete, and in the open trick's row otherwise. The
    // tricks list is not empty here because plays is not.
    if (!analysis.over && analysis.toPlay != NoSeat) {
        if (analysis.tricks.last().winner != NoSeat)
            lines.append(QStringList(4, QStringLiteral("-")));
        lines.last()[column(analysis.toPlay)] = QStringLiteral("+");
    }
    for (const QStringList &line : lines)
        text += line.join(QLatin1Char(' ')) + QLatin1Char('\n');
    return text;
}

QString TrickLogText(const HandRecord &hand, const CardStates &states)
{
    if (hand.game == Game::Free)
        return FreeText(states);

    const HandAnalysis analysis = Analyse(hand);
    const Game game = hand.game;
    const int seats = hand.seatCount();
    QString text;
    // The game's name, followed either by the declared type or, for Bridge without one, by the
    // contract and the declarer's seat name.
    QString gameName = GameWords().value(static_cast<int>(game));
    if (const QString type = TypeName(hand); !type.isEmpty())
        gameName += QStringLiteral(", ") + type;
    else if (game == Game::Bridge && hand.contract)
        gameName += QStringLiteral(", ") + ContractCall(*hand.contract) + QLatin1Char(' ')
                    + SeatName(game, hand.contract->declarer);
    text += ResString(TextId::GameLine).arg(gameName) + QLatin1Char('\n');
    // Skat's line names the declarer, or "?", and the skat cards. Other games with a declared type
    // name the declarer, and add the alone suffix when sitter() is not NoSeat.
    if (game == Game::Skat)
        text += ResString(TextId::SkatDeclarerLine)
                    .arg(hand.skatDeclarer == NoSeat ? Unknown : SeatName(game, hand.skatDeclarer), CardList(hand.skat))
                + QLatin1Char('\n');
    else if (hand.type().declared)
        text += ResString(TextId::DeclarerLine)
                    .arg(hand.skatDeclarer == NoSeat ? Unknown : SeatName(game, hand.skatDeclarer))
                + (hand.sitter() != NoSeat ? ResString(TextId::AloneSuffix) : QString()) + QLatin1Char('\n');

    // One line per trick, numbered from 1, with each card beside the seat that played it. An
    // unfinished trick has no winner yet and uses the open-trick line.
    for (int t = 0; t < analysis.tricks.size(); ++t) {
        const Trick &trick = analysis.tricks[t];
        QStringList cards;
        for (int i = 0; i < trick.cards.size(); ++i)
            cards.append(SeatName(game, trick.seatOf(i, seats)) + QLatin1Char(' ') + CardCode(trick.cards[i]));
        const QString number = QString::number(t + 1);
        const QString played = cards.join(QStringLiteral(", "));
        text +=
            (trick.winner == NoSeat ? ResString(TextId::TrickOpenLine).arg(number, played)
                                    : ResString(TextId::TrickWonLine).arg(number, played, SeatName(game, trick.winner)))
            + QLatin1Char('\n');
    }

    QStringList tricks;
    // Sides found in the play (Schafkopf, Doppelkopf) count as one once known.
    const bool teams = !HasPartnerships(game) && analysis.teamsKnown;
    // Tricks are totalled in one of three ways: by team once the play has shown the teams, by the
    // North and East sides where the game has fixed partnerships, or else by each seat.
    if (teams)
        for (int team : {0, 1})
            tricks.append(TeamName(hand, team) + QLatin1Char(' ') + QString::number(analysis.teamTricks[team]));
    else if (HasPartnerships(game))
        for (int seat : {North, East})
            tricks.append(SideName(game, seat) + QLatin1Char(' ') + QString::number(analysis.sideTricks(game, seat)));
    else
        for (int seat = 0; seat < seats; ++seat)
            tricks.append(SeatName(game, seat) + QLatin1Char(' ') + QString::number(analysis.tricksWon[seat]));
    text += ResString(TextId::TricksTotalLine).arg(tricks.join(QStringLiteral(", "))) + QLatin1Char('\n');

    // Points count where the game counts them, but for Skat's Null, where only tricks do.
    if (hand.row().pointsTotal > 0 && !hand.type().takesNoTrick) {
        // Points go by team when teams are known and by seat otherwise, so games with fixed
        // partnerships list their points seat by seat.
        QStringList points;
        if (teams)
            for (int team : {0, 1})
                points.append(TeamName(hand, team) + QLatin1Char(' ') + QString::number(analysis.teamPoints[team]));
        else
            for (int seat = 0; seat < seats; ++seat)
                points.append(SeatName(game, seat) + QLatin1Char(' ') + QString::number(analysis.pointsTaken[seat]));
        text += ResString(TextId::PointsTotalLine).arg(points.join(QStringLiteral(", "))) + QLatin1Char('\n');
    }
    // A Hearts moon shot is reported when Analyse found a seat that took all the points.
    if (game == Game::Hearts && analysis.moonShooter != NoSeat)
        text += ResString(TextId::MoonText).arg(SeatName(game, analysis.moonShooter)) + QLatin1Char('\n');
    return text;
}

QString HandText(const HandRecord &hand, const CardStates &states, QDate date)
{
    // Bridge gives PBN and every other game gives the log, matching the "pbn" and "txt" endings
    // from HandFileSuffix.
    return hand.game == Game::Bridge ? PbnText(hand, states, date) : TrickLogText(hand, states);
}

QString HandText(const CardTracker &tracker, QDate date)
{
    // The lambda captures the tracker by reference and reads each card's current state when asked.
    return HandText(
        tracker.hand(), [&tracker](CardId card) { return tracker.state(card); }, date);
}
