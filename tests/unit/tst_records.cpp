// Published hands replayed through the tracker and checked against their
// records (tricks, winners, results, voids, points), and the hand written back
// as a record: PBN for Bridge, read field by field, and the other games' logs.
#include "model/hand/cardtracker.h"
#include "model/hand/handexport.h"
#include "model/text/stringtable.h"
#include "issreader.h"
#include "holdingsoracle.h"
#include "pbnreader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <set>

namespace {

const QStringList MandatoryTagSet{"Event",  "Site",       "Date", "Board",   "West",     "North",    "East",  "South",
                                  "Dealer", "Vulnerable", "Deal", "Scoring", "Declarer", "Contract", "Result"};

QString Fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/tests/data/records/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

CardId Card(const QString &code)
{
    const std::optional<CardId> card = CardFromCode(code);
    if (!card)
        qFatal("no card %s", qPrintable(code));
    return *card;
}

// Seat letters of a game: N E S W, or F M R in Skat.
QString SeatLetters(Game game)
{
    return game == Game::Skat ? QStringLiteral("FMR") : QStringLiteral("NESW");
}

QString Winners(Game game, const HandAnalysis &analysis)
{
    QString winners;
    for (const Trick &trick : analysis.tricks)
        if (trick.winner != NoSeat)
            winners += SeatLetters(game)[trick.winner];
    return winners;
}

// "N:D E:CD S:- ...": each seat's voids by the letter of the suit (T: Skat's trumps).
QString Voids(Game game, const HandAnalysis &analysis)
{
    QStringList seats;
    for (int seat = 0; seat < SeatCount(game); ++seat) {
        QString suits;
        for (Follow suit : AllFollows)
            if (analysis.isVoid(seat, suit))
                suits += QStringLiteral("SHDCT")[static_cast<int>(suit)];
        seats.append(SeatLetters(game)[seat] + QLatin1Char(':') + (suits.isEmpty() ? QStringLiteral("-") : suits));
    }
    return seats.join(QLatin1Char(' '));
}

QString PerSeat(Game game, const std::array<int, 4> &values)
{
    QStringList seats;
    for (int seat = 0; seat < SeatCount(game); ++seat)
        seats.append(SeatLetters(game)[seat] + QString::number(values[seat]));
    return seats.join(QLatin1Char(' '));
}

// Plays a PBN record's cards in the order the tracker's own winners give:
// the card of the seat whose turn it is, from the trick's line. Stops at the
// first card the record does not give; returns how many were played.
int ReplayPbn(CardTracker &tracker, const PbnGame &record)
{
    const int leader = PbnSeatIndex(record.tag(QStringLiteral("Play")));
    int played = 0;
    for (const QStringList &line : record.play) {
        for (int i = 0; i < 4; ++i) {
            const int seat = tracker.analysis().toPlay;
            if (seat == NoSeat)
                return played;
            const std::optional<CardId> card = PbnCardId(line.value((seat - leader + 4) % 4));
            if (!card)
                return played;
            if (tracker.play(*card) != PlayRefusal::None)
                return -1;
            ++played;
        }
    }
    return played;
}

// The cards each seat played, by the tricks the tracker made of them.
std::array<QList<CardId>, 4> PlayedBySeat(const HandRecord &hand, const HandAnalysis &analysis)
{
    std::array<QList<CardId>, 4> played;
    for (const Trick &trick : analysis.tricks)
        for (int i = 0; i < trick.cards.size(); ++i)
            played[trick.seatOf(i, hand.seatCount())].append(trick.cards[i]);
    return played;
}

HandRecord StartFromPbn(CardTracker &tracker, Game game, const PbnGame &record, const QString &contract)
{
    HandRecord hand = NewHandRecord(game, South);
    hand.firstLeader = PbnSeatIndex(record.tag(QStringLiteral("Play")));
    if (!contract.isEmpty())
        hand.contract = ParseContract(contract);
    tracker.startGame(hand, FullDeck);
    return hand;
}

CardStates StatesOf(const CardTracker &tracker)
{
    return [&tracker](CardId card) { return tracker.state(card); };
}


// After a trick of a replayed hand: each card said to be surely with a seat
// really is, and what plain counting finds is said: the user's and dummy's
// cards, a card only one seat may hold by the voids, a seat with as many
// cards left as it may hold. Near the end, every deal is listed and compared.
void CheckHolders(const CardTracker &tracker, const std::array<QList<CardId>, 5> &dealt, const QString &where)
{
    const HandRecord &hand = tracker.hand();
    const HandAnalysis &a = tracker.analysis();
    const Holdings &h = tracker.holdings();
    QVERIFY2(!h.contradiction, qPrintable(where));
    const int seats = hand.seatCount();
    QList<CardId> mine, unseen;
    std::array<int, 5> known{};
    const auto knownAt = [&](CardId card) {
        if (mine.contains(card))
            return hand.mySeat;
        if (hand.dummyCards.contains(card))
            return hand.dummy();
        return int(NoSeat);
    };
    for (CardId card : AllCards()) {
        if (!InDeck(card, GameDeck(hand.game)) || card.group == CardGroup::Jokers || hand.played(card)
            || hand.skat.contains(card))
            continue;
        unseen.append(card);
        if (tracker.state(card) == CardState::Marked)
            mine.append(card);
        if (knownAt(card) != NoSeat)
            ++known[knownAt(card)];
    }
    for (CardId card : unseen) {
        const int holder = h.holder(card);
        if (holder != NoSeat)
            QVERIFY2(dealt[holder].contains(card), qPrintable(where + ": " + CardCode(card)));
        if (knownAt(card) != NoSeat) {
            QVERIFY2(holder == knownAt(card), qPrintable(where + ": known " + CardCode(card)));
            continue;
        }
        // The seats the voids leave it, less those whose cards are all known.
        QList<int> open;
        for (int seat = 0; seat < seats; ++seat)
            if (h.left[seat] > known[seat] && !a.isVoid(seat, hand.rules().follows(card)))
                open.append(seat);
        if (open.size() == 1 && (hand.game != Game::Skat || hand.skat.size() == 2))
            QVERIFY2(holder == open.first(), qPrintable(where + ": only one seat for " + CardCode(card)));
    }
    for (int seat = 0; seat < seats; ++seat) {
        QList<CardId> fits;
        for (CardId card : unseen)
            if (knownAt(card) == NoSeat && !a.isVoid(seat, hand.rules().follows(card)))
                fits.append(card);
        if (fits.size() == h.left[seat] - known[seat] && (hand.game != Game::Skat || hand.skat.size() == 2))
            for (CardId card : fits)
                QVERIFY2(h.holder(card) == seat, qPrintable(where + ": counted " + CardCode(card)));
    }
    if (unseen.size() - mine.size() <= 10) {
        const OracleResult deals = ListDeals(hand, mine);
        QVERIFY2(deals.places == h.places, qPrintable(where + ": not every deal's"));
    }
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US")))); }

    // Four-seat hands: the record's cards go in as the tracker's winners call
    // them; every card must come from the seat the record gives it to.
    void publishedHands_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("contract"); // for the tracker; empty for none
        QTest::addColumn<int>("plays");        // cards the record gives
        QTest::addColumn<QString>("winners");
        QTest::addColumn<QString>("tricks"); // per seat
        QTest::addColumn<QString>("voids");
        QTest::addColumn<QString>("points"); // Hearts

        // Bridge whist names no level; the level is ours and changes no trick.
        QTest::newRow("Bridge: Elwell No. 11, no-trump by South, a little slam")
            << "elwell-1906-hand11.pbn" << int(Game::Bridge) << "1NT S" << 52 << "SNENSSNSSNNNS"
            << "N6 E1 S6 W0"
            << "N:- E:SHC S:DC W:SC"
            << "";
        QTest::newRow("Bridge: Bermuda Bowl 2015, 5C by East, claimed in the sixth trick")
            << "bermuda-bowl-2015-board14.pbn" << int(Game::Bridge) << "5C E" << 22 << "SEWEW"
            << "N0 E2 S1 W2"
            << "N:- E:- S:S W:-"
            << "";
        QTest::newRow("Hearts: Elwell No. 9")
            << "elwell-1906-hand9.pbn" << int(Game::Hearts) << "" << 52 << "EWSNNSSESSNNN"
            << "N5 E2 S5 W1"
            << "N:HC E:SHC S:S W:SC"
            << "N15 E4 S3 W4";
        QTest::newRow("Spades: whist example, spades trumps")
            << "whist-spades-trumps.pbn" << int(Game::Spades) << "" << 52 << "ESESNNNWEENEW"
            << "N4 E5 S2 W2"
            << "N:D E:DC S:HD W:S"
            << "";
    }

    void publishedHands()
    {
        QFETCH(QString, file);
        QFETCH(int, game);
        QFETCH(QString, contract);
        QFETCH(int, plays);
        QFETCH(QString, winners);
        QFETCH(QString, tricks);
        QFETCH(QString, voids);
        QFETCH(QString, points);
        const PbnGame record = ReadPbn(Fixture(file));
        CardTracker tracker;
        StartFromPbn(tracker, Game(game), record, contract);

        QCOMPARE(ReplayPbn(tracker, record), plays);
        const HandRecord &hand = tracker.hand();
        const HandAnalysis &a = tracker.analysis();
        QCOMPARE(Winners(hand.game, a), winners);
        QCOMPARE(PerSeat(hand.game, a.tricksWon), tricks);
        QCOMPARE(Voids(hand.game, a), voids);
        QVERIFY(a.revokes.isEmpty());
        QCOMPARE(a.over, plays == 52);

        // Each seat played only cards the record dealt it.
        const std::array<QList<CardId>, 4> dealt = PbnDeal(record.tag(QStringLiteral("Deal")));
        const std::array<QList<CardId>, 4> played = PlayedBySeat(hand, a);
        for (int seat = 0; seat < 4; ++seat)
            for (CardId card : played[seat])
                QVERIFY2(dealt[seat].contains(card),
                         qPrintable(CardCode(card) + " is not " + SeatLetters(hand.game)[seat] + "'s"));

        // The result as the record states it, where the play ran to its end.
        const QString result = record.tag(QStringLiteral("Result"));
        static const QRegularExpression sides(QStringLiteral("^NS (\\d+) EW (\\d+)$"));
        if (const QRegularExpressionMatch match = sides.match(result); match.hasMatch()) {
            QCOMPARE(a.sideTricks(hand.game, North), match.captured(1).toInt());
            QCOMPARE(a.sideTricks(hand.game, East), match.captured(2).toInt());
        } else if (!result.isEmpty() && a.over) {
            QCOMPARE(DeclarerTricks(hand, a), result.toInt());
        }
        if (hand.game == Game::Hearts) {
            QCOMPARE(PerSeat(hand.game, a.pointsTaken), points);
            QCOMPARE(a.moonShooter, NoSeat);
        }
        if (a.over) {
            QCOMPARE(a.trumpsOut, 0);
            QCOMPARE(a.pointsOut, 0);
            QCOMPARE(a.highCardPointsOut, 0);
        }
    }

    // The published hands replayed trick by trick, first with nothing known but
    // the play, then with the user's (South's) cards marked and, in Bridge,
    // dummy's shown after the opening lead: the holders said are checked after
    // every trick.
    void holdersAfterEveryTrick_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<bool>("known");
        for (bool known : {false, true}) {
            const char *what = known ? "hand and dummy known" : "the play alone";
            QTest::addRow("Bridge Elwell 11, %s", what) << "elwell-1906-hand11.pbn" << int(Game::Bridge) << "1NT S" << known;
            QTest::addRow("Bridge 2015, %s", what) << "bermuda-bowl-2015-board14.pbn" << int(Game::Bridge) << "5C E" << known;
            QTest::addRow("Hearts Elwell 9, %s", what) << "elwell-1906-hand9.pbn" << int(Game::Hearts) << "" << known;
            QTest::addRow("Spades, %s", what) << "whist-spades-trumps.pbn" << int(Game::Spades) << "" << known;
            QTest::addRow("Skat Diamonds, %s", what) << "iss-541932.sgf" << int(Game::Skat) << "" << known;
            QTest::addRow("Skat Grand, %s", what) << "iss-684159.sgf" << int(Game::Skat) << "" << known;
        }
    }
    void holdersAfterEveryTrick()
    {
        QFETCH(QString, file);
        QFETCH(int, game);
        QFETCH(QString, contract);
        QFETCH(bool, known);
        CardTracker tracker;
        std::array<QList<CardId>, 5> dealt;
        QList<CardId> plays;
        if (Game(game) == Game::Skat) {
            const IssGame record = ReadIss(Fixture(file));
            tracker.startGame(NewHandRecord(Game::Skat, Forehand), FullDeck);
            HandRecord hand = tracker.hand();
            hand.skatGame = record.game;
            hand.skatDeclarer = record.declarer;
            if (known)
                hand.skat = record.skat;
            tracker.changeHand(hand, QStringLiteral("Game"));
            for (const auto &[seat, card] : record.plays) {
                dealt[seat].append(card);
                plays.append(card);
            }
            dealt[SkatPlace] = record.skat;
        } else {
            const PbnGame record = ReadPbn(Fixture(file));
            StartFromPbn(tracker, Game(game), record, contract);
            const std::array<QList<CardId>, 4> deal = PbnDeal(record.tag(QStringLiteral("Deal")));
            std::copy(deal.begin(), deal.end(), dealt.begin());
            CardTracker replay;
            StartFromPbn(replay, Game(game), record, contract);
            ReplayPbn(replay, record);
            plays = replay.hand().plays;
        }
        if (known)
            for (CardId card : dealt[tracker.hand().mySeat])
                tracker.apply(card, CardAction::Mark);
        CheckHolders(tracker, dealt, QStringLiteral("before the lead"));
        for (qsizetype i = 0; i < plays.size(); ++i) {
            QCOMPARE(tracker.play(plays[i]), PlayRefusal::None);
            if (i == 0 && known && tracker.hand().dummy() != NoSeat) {
                HandRecord shown = tracker.hand();
                shown.dummyCards = dealt[shown.dummy()];
                tracker.changeHand(shown, QStringLiteral("Dummy"));
            }
            if ((i + 1) % tracker.hand().seatCount() == 0)
                CheckHolders(tracker, dealt, QStringLiteral("after trick %1").arg((i + 1) / tracker.hand().seatCount()));
            if (QTest::currentTestFailed())
                return;
        }
        // Claims were made, not only checked.
        if (known)
            QVERIFY(tracker.holdings().places != Holdings().places || tracker.analysis().over);
    }

    // Skat games from the server's records: the record names the seat of each
    // card, so each must be the seat whose turn the tracker says it is.
    void skatGames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("skatGame");
        QTest::addColumn<QString>("winners");
        QTest::addColumn<QString>("voids");
        QTest::addColumn<QString>("points"); // the skat counted for the declarer

        QTest::newRow("Diamonds, Rearhand loses with 59") << "iss-541932.sgf" << int(SkatGame::Diamonds) << "RFMMMRRRFM"
                                                          << "F:CT M:SHC R:S"
                                                          << "F22 M39 R59";
        QTest::newRow("Grand, Rearhand wins with 85") << "iss-684159.sgf" << int(SkatGame::Grand) << "MMRRRRRRRR"
                                                      << "F:HDT M:HT R:S"
                                                      << "F0 M35 R85";
    }

    void skatGames()
    {
        QFETCH(QString, file);
        QFETCH(int, skatGame);
        QFETCH(QString, winners);
        QFETCH(QString, voids);
        QFETCH(QString, points);
        const IssGame record = ReadIss(Fixture(file));
        QCOMPARE(int(record.game), skatGame);
        QCOMPARE(int(record.plays.size()), 30);

        CardTracker tracker;
        tracker.startGame(NewHandRecord(Game::Skat, Forehand), FullDeck);
        HandRecord hand = tracker.hand();
        hand.skatGame = record.game;
        hand.skatDeclarer = record.declarer;
        hand.skat = record.skat;
        tracker.changeHand(hand, QStringLiteral("Game"));
        for (const auto &[seat, card] : record.plays) {
            QCOMPARE(tracker.analysis().toPlay, seat);
            QCOMPARE(tracker.play(card), PlayRefusal::None);
        }
        const HandAnalysis &a = tracker.analysis();
        QVERIFY(a.over);
        QCOMPARE(Winners(Game::Skat, a), winners);
        QCOMPARE(Voids(Game::Skat, a), voids);
        QCOMPARE(PerSeat(Game::Skat, a.pointsTaken), points);
        // The record's declarer, card points and tricks.
        QCOMPARE(QString::number(tracker.hand().declarer()), record.result.value(QStringLiteral("d")));
        QCOMPARE(QString::number(DeclarerPoints(tracker.hand(), a)), record.result.value(QStringLiteral("p")));
        QCOMPARE(QString::number(a.tricksWon[record.declarer]), record.result.value(QStringLiteral("t")));
        QCOMPARE(a.pointsOut, 0);
        QCOMPARE(a.trumpsOut, 0);
    }

    // A replayed Bridge hand written as PBN and read back field by field: the
    // mandatory tags in the standard's order, the Deal, Declarer, Contract,
    // Result and the Play section against the published record.
    void pbnReadsBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("next"); // the seat the "+" names; none once the play is over

        QTest::newRow("whole play") << "elwell-1906-hand11.pbn"
                                    << "1NT S"
                                    << "12" << NoSeat;
        // Before the end the Result counts the completed tricks, as the standard allows.
        QTest::newRow("play stopped in the sixth trick") << "bermuda-bowl-2015-board14.pbn"
                                                         << "5C E"
                                                         << "4" << int(East);
    }

    void pbnReadsBack()
    {
        QFETCH(QString, file);
        QFETCH(QString, contract);
        QFETCH(QString, result);
        QFETCH(int, next);
        const PbnGame record = ReadPbn(Fixture(file));
        CardTracker tracker;
        StartFromPbn(tracker, Game::Bridge, record, contract);
        QVERIFY(ReplayPbn(tracker, record) > 0);
        // The user sits South and marked the cards still in hand.
        const std::array<QList<CardId>, 4> dealt = PbnDeal(record.tag(QStringLiteral("Deal")));
        for (CardId card : dealt[South])
            if (!tracker.hand().played(card))
                tracker.apply(card, CardAction::Mark);
        // Dummy's cards shown: its whole hand is in the deal.
        HandRecord shown = tracker.hand();
        const int dummy = shown.dummy();
        shown.dummyCards = dealt[dummy];
        tracker.changeHand(shown, QStringLiteral("Dummy"));

        const QString text = PbnText(tracker.hand(), StatesOf(tracker), QDate(2015, 9, 20));
        QVERIFY(text.startsWith(QStringLiteral("% PBN 2.1\n")));
        const PbnGame written = ReadPbn(text);
        QCOMPARE(written.tagNames(), MandatoryTagSet + QStringList{"Play"});
        for (const char *tag :
             {"Event", "Site", "Board", "West", "North", "East", "South", "Dealer", "Vulnerable", "Scoring"})
            QCOMPARE(written.tag(tag), QStringLiteral("?"));
        QCOMPARE(written.tag("Date"), QStringLiteral("2015.09.20"));
        QCOMPARE(written.tag("Declarer"), record.tag("Declarer"));
        QCOMPARE(written.tag("Contract"), contract.section(QLatin1Char(' '), 0, 0));
        QCOMPARE(written.tag("Result"), result);

        // Deal: each seat's played cards, South's and dummy's whole hands.
        QVERIFY(written.tag("Deal").startsWith(QStringLiteral("N:")));
        const std::array<QList<CardId>, 4> writtenDeal = PbnDeal(written.tag("Deal"));
        const std::array<QList<CardId>, 4> played = PlayedBySeat(tracker.hand(), tracker.analysis());
        for (int seat = 0; seat < 4; ++seat) {
            const QList<CardId> expected = seat == South || seat == dummy ? dealt[seat] : played[seat];
            QCOMPARE(writtenDeal[seat].size(), expected.size());
            for (CardId card : expected)
                QVERIFY(writtenDeal[seat].contains(card));
        }

        // Play: the opening leader, then the record's lines, "-" where no card
        // was played and "+" for the one to come.
        QCOMPARE(written.tag("Play"), record.tag("Play"));
        QCOMPARE(written.play.size(), record.play.size());
        const int leader = PbnSeatIndex(record.tag("Play"));
        for (int t = 0; t < record.play.size(); ++t) {
            QStringList expected = record.play[t];
            for (int column = 0; column < 4; ++column) {
                if (!PbnCardId(expected[column]))
                    expected[column] = QStringLiteral("-");
                if (t == record.play.size() - 1 && next != NoSeat && column == (next - leader + 4) % 4)
                    expected[column] = QStringLiteral("+");
            }
            QCOMPARE(written.play[t], expected);
        }
    }

    // What the tracker cannot know is written unknown; what it knows is kept.
    void pbnUnknowns_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("plays");  // from West
        QTest::addColumn<QString>("marked"); // the user sits North
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("tags"); // Date, Deal, Declarer, Contract, Result
        QTest::addColumn<QString>("play");     // the Play section, lines joined by "|"

        QTest::newRow("nothing known") << ""
                                       << ""
                                       << "" << QDate() << QStringList{"????.??.??", "N:- - - -", "?", "?", "?"} << "";
        QTest::newRow("contract, nothing played")
            << "3NT E"
            << ""
            << "" << QDate(2026, 1, 31) << QStringList{"2026.01.31", "N:- - - -", "E", "3NT", "0"} << "";
        QTest::newRow("no contract, a trick played")
            << ""
            << "2C KC AC 3C"
            << "" << QDate() << QStringList{"????.??.??", "N:...K ...A ...3 ...2", "?", "?", "?"}
            << "W|C2 CK CA C3|- - + -";
        QTest::newRow("the user's own cards, doubled")
            << "4SX S"
            << "TD"
            << "AS KS 2H" << QDate() << QStringList{"????.??.??", "N:AK.2.. - - ..T.", "S", "4SX", "0"} << "W|DT + - -";
    }

    void pbnUnknowns()
    {
        QFETCH(QString, contract);
        QFETCH(QString, plays);
        QFETCH(QString, marked);
        QFETCH(QDate, date);
        QFETCH(QStringList, tags);
        QFETCH(QString, play);
        CardTracker tracker;
        HandRecord hand = NewHandRecord(Game::Bridge, North);
        hand.firstLeader = West;
        if (!contract.isEmpty())
            hand.contract = ParseContract(contract);
        tracker.startGame(hand, FullDeck);
        for (const QString &code : marked.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            tracker.apply(Card(code), CardAction::Mark);
        for (const QString &code : plays.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QCOMPARE(tracker.play(Card(code)), PlayRefusal::None);

        const PbnGame written = ReadPbn(PbnText(tracker.hand(), StatesOf(tracker), date));
        QCOMPARE(written.tagNames().mid(0, 15), MandatoryTagSet);
        const QStringList names{"Date", "Deal", "Declarer", "Contract", "Result"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(written.tag(names[i]), tags[i]);
        QStringList lines;
        if (written.hasTag("Play")) {
            lines.append(written.tag("Play"));
            for (const QStringList &line : written.play)
                lines.append(line.join(QLatin1Char(' ')));
        }
        QCOMPARE(lines.join(QLatin1Char('|')), play);
    }

    // The other games' logs: one line per trick with its seats and winner, then the totals.
    void trickLogs_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("game");
        QTest::addColumn<QStringList>("lines"); // lines the log must hold

        QTest::newRow("Hearts") << "elwell-1906-hand9.pbn" << int(Game::Hearts)
                                << QStringList{"Game: Hearts",
                                               "Trick 1: West 7H, North 5H, East TH, South 2H – won by East",
                                               "Trick 13: North 8S, East QD, South 7D, West KD – won by North",
                                               "Tricks: North 5, East 2, South 5, West 1",
                                               "Points: North 15, East 4, South 3, West 4"};
        QTest::newRow("Spades") << "whist-spades-trumps.pbn" << int(Game::Spades)
                                << QStringList{"Game: Spades",
                                               "Trick 5: South 9D, West TD, North 5S, East 4D – won by North",
                                               "Tricks: North-South 6, East-West 7"};
        QTest::newRow("Skat") << "iss-541932.sgf" << int(Game::Skat)
                              << QStringList{"Game: Skat, Diamonds", "Declarer: Rearhand, skat: TS 8H",
                                             "Trick 1: Forehand AS, Middlehand 7S, Rearhand AD – won by Rearhand",
                                             "Tricks: Forehand 2, Middlehand 4, Rearhand 4",
                                             "Points: Forehand 22, Middlehand 39, Rearhand 59"};
    }

    void trickLogs()
    {
        QFETCH(QString, file);
        QFETCH(int, game);
        QFETCH(QStringList, lines);
        CardTracker tracker;
        if (Game(game) == Game::Skat) {
            const IssGame record = ReadIss(Fixture(file));
            tracker.startGame(NewHandRecord(Game::Skat, Forehand), FullDeck);
            HandRecord hand = tracker.hand();
            hand.skatGame = record.game;
            hand.skatDeclarer = record.declarer;
            hand.skat = record.skat;
            tracker.changeHand(hand, QStringLiteral("Game"));
            for (const auto &play : record.plays)
                tracker.play(play.second);
        } else {
            const PbnGame record = ReadPbn(Fixture(file));
            StartFromPbn(tracker, Game(game), record, {});
            ReplayPbn(tracker, record);
        }
        const QString text = HandText(tracker);
        QCOMPARE(text, TrickLogText(tracker.hand(), StatesOf(tracker)));
        const QStringList written = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines)
            QVERIFY2(written.contains(line), qPrintable(line + "\nnot in\n" + text));
        QCOMPARE(int(written.filter(QRegularExpression(QStringLiteral("^Trick \\d+: "))).size()),
                 tracker.hand().trickCount());
        QVERIFY(!written.join(QLatin1Char('\n')).contains(QStringLiteral("shot the moon")));
    }

    // Hearts names the moon; an unfinished trick has no winner yet; Free lists
    // the card states; the texts follow the string table.
    void logDetails()
    {
        CardTracker hearts;
        HandRecord hand = NewHandRecord(Game::Hearts, South);
        hand.firstLeader = North;
        hearts.startGame(hand, FullDeck);
        const QString ranks = QStringLiteral("23456789TJQKA");
        for (int t = 0; t < 13; ++t)
            for (const QString &code : {QString(ranks[12 - t]) + "H", QString(ranks[t]) + "C", QString(ranks[t]) + "D",
                                        (t == 0    ? QStringLiteral("Q")
                                         : t == 10 ? QStringLiteral("2")
                                                   : QString(ranks[t]))
                                            + "S"})
                QCOMPARE(hearts.play(Card(code)), PlayRefusal::None);
        QVERIFY(HandText(hearts).contains(QStringLiteral("\nNorth shot the moon\n")));

        CardTracker spades;
        spades.startGame(NewHandRecord(Game::Spades, South), FullDeck);
        spades.play(Card("AH"));
        spades.play(Card("KH"));
        QVERIFY(HandText(spades).contains(QStringLiteral("\nTrick 1: West AH, North KH\n")));

        CardTracker free;
        free.startGame(NewHandRecord(Game::Free, South), FullDeck);
        free.apply(Card("QS"), CardAction::Clear);
        free.apply(Card("2H"), CardAction::Mark);
        QCOMPARE(HandText(free), QStringLiteral("Queen of Spades, cleared\nTwo of Hearts, marked\n"));
        QCOMPARE(HandFileSuffix(Game::Bridge), QStringLiteral("pbn"));
        QCOMPARE(HandFileSuffix(Game::Free), QStringLiteral("txt"));

        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("de_DE"))));
        const QString german = HandText(spades);
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US"))));
        QVERIFY2(german.contains(QStringLiteral("Stich 1: West AH, Nord KH\nStiche: Nord-Süd 0, Ost-West 0\n")),
                 qPrintable(german));
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
