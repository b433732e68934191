// The play of a hand: who takes a trick in each game, what a seat shows out of,
// what is still out, and the history taking plays back across tricks.
#include "cardcodes.h"
#include "model/cards/cardentry.h"
#include "model/hand/cardtracker.h"
#include "model/games/handrecord.h"

#include <QSignalSpy>
#include <QTest>

namespace {

HandRecord Hand(Game game, const QString &plays = {}, int firstLeader = North)
{
    HandRecord hand = NewHandRecord(game, DefaultSeat(game));
    hand.firstLeader = firstLeader;
    hand.plays = Cards(plays);
    return hand;
}

} // namespace

class TestPlay : public QObject {
    Q_OBJECT

private slots:
    void trickWinners_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("rule"); // Bridge: strain; Skat: game type
        QTest::addColumn<QString>("trick");
        QTest::addColumn<int>("winner"); // index in the trick

        const int hearts = int(Game::Hearts), spades = int(Game::Spades), bridge = int(Game::Bridge),
                  skat = int(Game::Skat);
        QTest::newRow("hearts: highest of the suit led") << hearts << "" << "4C KC 2C TC" << 1;
        QTest::newRow("hearts: a discard never wins") << hearts << "" << "4C AS AH 5C" << 3;
        QTest::newRow("hearts: the lead stands alone") << hearts << "" << "5D AS AH AC" << 0;
        QTest::newRow("spades: a spade trumps") << spades << "" << "AH KH 2S QH" << 2;
        QTest::newRow("spades: higher spade over-trumps") << spades << "" << "AH 3S 2S QS" << 3;
        QTest::newRow("spades: spade led") << spades << "" << "2S AH AD AC" << 0;
        QTest::newRow("bridge NT: no trumps") << bridge << "3NT N" << "2D AS AH 3D" << 3;
        QTest::newRow("bridge hearts: ruff") << bridge << "4H S" << "AS KS 2H QS" << 2;
        QTest::newRow("bridge hearts: over-ruff") << bridge << "4H S" << "AS 3H 2H 4S" << 1;
        QTest::newRow("bridge clubs: off-suit ace loses") << bridge << "2C E" << "5D AS 6D AH" << 2;
        QTest::newRow("skat grand: only jacks trump") << skat << "Grand" << "AH JD TH" << 1;
        QTest::newRow("skat grand: club jack highest") << skat << "Grand" << "JH JC JS" << 1;
        QTest::newRow("skat grand: ten beats king") << skat << "Grand" << "KS TS 7S" << 1;
        QTest::newRow("skat grand: suit card on jack lead") << skat << "Grand" << "JD AD AS" << 0;
        QTest::newRow("skat hearts: hearts trump") << skat << "Hearts" << "AS 7H TS" << 1;
        QTest::newRow("skat hearts: diamond jack over hearts ace") << skat << "Hearts" << "AH JD TH" << 1;
        QTest::newRow("skat hearts: jack led, heart follows") << skat << "Hearts" << "JS 7H AD" << 0;
        QTest::newRow("skat clubs: spade jack is no spade") << skat << "Clubs" << "AS JS KS" << 1;
        QTest::newRow("skat null: natural order") << skat << "Null" << "TH JH QH" << 2;
        QTest::newRow("skat null: jack is its suit's") << skat << "Null" << "9D JD JC" << 1;
        QTest::newRow("skat null: ten below jack") << skat << "Null" << "JS TS 9S" << 0;
    }

    void trickWinners()
    {
        QFETCH(int, game);
        QFETCH(QString, rule);
        QFETCH(QString, trick);
        QFETCH(int, winner);
        HandRecord hand = Hand(Game(game));
        if (hand.game == Game::Bridge)
            hand.contract = ParseContract(rule);
        if (hand.game == Game::Skat)
            hand.skatGame = SkatGame(GameWordsIndex(rule));
        QCOMPARE(hand.rules().winner(Cards(trick)), winner);
    }

    // Whose turn it is follows the leader and then each trick's winner.
    void turnsFollowTheWinners()
    {
        HandRecord hand = Hand(Game::Spades, "2H AH 3H 4H  5C", West);
        const HandAnalysis a = Analyse(hand);
        QCOMPARE(a.tricks.size(), 2);
        QCOMPARE(a.tricks[0].leader, West);
        QCOMPARE(a.tricks[0].winner, North); // West 2H, North AH
        QCOMPARE(a.tricks[1].leader, North);
        QCOMPARE(a.toPlay, East);
        QCOMPARE(a.sideTricks(Game::Spades, South), 1);
        QCOMPARE(a.sideTricks(Game::Spades, East), 0);
        QCOMPARE(a.lastComplete(), &a.tricks[0]);
        QCOMPARE(a.current(), &a.tricks[1]);
    }

    void voidsAndRevokes()
    {
        // North leads hearts; East shows out with a club, then follows hearts later.
        const HandAnalysis a = Analyse(Hand(Game::Hearts, "2H 3C 4H 5H  6H 7H 8H 9H", North));
        QVERIFY(a.isVoid(East, Follow::Hearts));
        QVERIFY(!a.isVoid(North, Follow::Hearts));
        QVERIFY(!a.isVoid(East, Follow::Clubs));
        // Second trick: West (5H) won and led 6H; East's 8H follows hearts after showing out.
        QCOMPARE(a.revokes, (QList<Revoke>{{East, Follow::Hearts, 1}}));
        // A Skat jack led is a trump: a heart on it shows out of trumps.
        HandRecord skat = Hand(Game::Skat, "JC 7H JS", Forehand);
        skat.skatGame = SkatGame::Grand;
        QVERIFY(Analyse(skat).isVoid(Middlehand, Follow::Trumps));
        QVERIFY(!Analyse(skat).isVoid(Rearhand, Follow::Trumps));
    }

    void whatIsStillOut()
    {
        HandRecord hearts = Hand(Game::Hearts, "2H QS 3H 4H", North);
        const HandAnalysis h = Analyse(hearts);
        QCOMPARE(h.pointsOut, 26 - 13 - 3);
        QCOMPARE(h.pointsTaken[West], 16); // 4H wins the hearts trick
        QCOMPARE(h.trumpsOut, 0);

        HandRecord bridge = Hand(Game::Bridge, "AS KS QS JS", West);
        bridge.contract = ParseContract(u"4S N");
        const HandAnalysis b = Analyse(bridge);
        QCOMPARE(b.highCardPointsOut, 40 - 10);
        QCOMPARE(b.trumpsOut, 13 - 4);

        HandRecord skat = Hand(Game::Skat, "AS TS KS", Forehand);
        skat.skatGame = SkatGame::Spades;
        skat.skatDeclarer = Rearhand;
        skat.skat = Cards("JC AH");
        const HandAnalysis s = Analyse(skat);
        QCOMPARE(s.trumpsOut, 4 + 7 - 3 - 1); // jacks and spades, less three played and the skat's jack
        QCOMPARE(s.pointsOut, 120 - 25 - 13);
        QCOMPARE(DeclarerPoints(skat, s), 13); // the skat counts for the declarer
        QCOMPARE(s.pointsTaken[Forehand], 25);
    }

    void heartsMoonAndSkatTotal()
    {
        // One seat takes every heart and the queen: it shoots the moon.
        QString plays;
        const QStringList ranks{"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K", "A"};
        // North leads a heart each trick and wins it with the highest, the others follow low spades then hearts.
        HandRecord hand = Hand(Game::Hearts, {}, North);
        for (int t = 0; t < 13; ++t)
            hand.plays.append(Cards(QStringLiteral("%1H %2C %3D %4S")
                                        .arg(ranks[12 - t], ranks[t], ranks[t], t == 0 ? "Q" : t == 10 ? "2" : ranks[t])));
        const HandAnalysis a = Analyse(hand);
        QVERIFY(a.over);
        QCOMPARE(a.tricksWon[North], 13);
        QCOMPARE(a.moonShooter, North);
        QCOMPARE(a.toPlay, NoSeat);
        QCOMPARE(a.pointsOut, 0);
    }

    void contracts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("declarer");
        QTest::newRow("suit") << "4S N" << true << "4S" << North;
        QTest::newRow("no trumps") << "3NT S" << true << "3NT" << South;
        QTest::newRow("doubled") << "2HX E" << true << "2HX" << East;
        QTest::newRow("redoubled, lower case") << " 7ntxx w " << true << "7NTXX" << West;
        QTest::newRow("level 0") << "0S N" << false << "" << 0;
        QTest::newRow("level 8") << "8S N" << false << "" << 0;
        QTest::newRow("no declarer") << "4S" << false << "" << 0;
        QTest::newRow("tripled") << "4SXXX N" << false << "" << 0;
        QTest::newRow("strain N") << "3N S" << false << "" << 0;
        QTest::newRow("seat of Skat") << "4S F" << false << "" << 0;
        QTest::newRow("empty") << "" << false << "" << 0;
    }

    void contracts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, call);
        QFETCH(int, declarer);
        const std::optional<Contract> contract = ParseContract(text);
        QCOMPARE(contract.has_value(), valid);
        if (valid) {
            QCOMPARE(ContractCall(*contract), call);
            QCOMPARE(contract->declarer, declarer);
        }
    }

    // Plays go into the history one by one: undo and redo across a trick's end
    // bring back the cards, the trick, its winner and the voids exactly.
    void undoAcrossTricks()
    {
        CardTracker tracker;
        tracker.startGame(Hand(Game::Spades, {}, North), FullDeck);
        QCOMPARE(tracker.deck(), 52);
        QSignalSpy changed(&tracker, &CardTracker::handChanged);
        for (const CardId card : Cards("AH KH 2S QH 3C"))
            QCOMPARE(tracker.play(card), PlayRefusal::None);
        QCOMPARE(changed.size(), 5);
        const HandRecord fivePlayed = tracker.hand();
        const HandAnalysis before = tracker.analysis();
        QCOMPARE(before.tricks[0].winner, South);
        QVERIFY(before.isVoid(South, Follow::Hearts));

        tracker.history().undo(); // 3C
        tracker.history().undo(); // QH: the first trick is open again
        QCOMPARE(tracker.analysis().tricks.size(), 1);
        QCOMPARE(tracker.analysis().tricks[0].winner, NoSeat);
        QCOMPARE(tracker.analysis().toPlay, West);
        QCOMPARE(tracker.state(Card("QH")), CardState::Normal);
        QCOMPARE(tracker.state(Card("2S")), CardState::Cleared);
        tracker.history().undo(); // 2S: South has shown out of nothing
        QVERIFY(!tracker.analysis().isVoid(South, Follow::Hearts));

        tracker.history().redo();
        tracker.history().redo();
        tracker.history().redo();
        QCOMPARE(tracker.hand(), fivePlayed);
        QCOMPARE(tracker.analysis().tricksWon, before.tricksWon);
        QCOMPARE(tracker.analysis().toPlay, before.toPlay);
        QCOMPARE(tracker.state(Card("3C")), CardState::Cleared);
    }

    void refusals()
    {
        CardTracker tracker;
        HandRecord hand = Hand(Game::Hearts, {}, West); // the user sits South
        tracker.startGame(hand, FullDeck);
        tracker.apply(Card("AS"), CardAction::Mark); // the user holds it
        const int steps = tracker.history().count();

        // West's turn: the user's own card is not West's to play.
        QCOMPARE(tracker.play(Card("AS")), PlayRefusal::HeldByMe);
        QCOMPARE(tracker.play(Card("BJ")), PlayRefusal::NotInGame);
        QCOMPARE(tracker.play(Card("5D")), PlayRefusal::None);
        QCOMPARE(tracker.play(Card("5D")), PlayRefusal::AlreadyPlayed);
        QCOMPARE(tracker.history().count(), steps + 1);
        QCOMPARE(tracker.hand().plays, Cards("5D"));
        // North, East, then the user's own turn: their held card is theirs to play.
        QCOMPARE(tracker.play(Card("6D")), PlayRefusal::None);
        QCOMPARE(tracker.play(Card("7D")), PlayRefusal::None);
        QCOMPARE(tracker.analysis().toPlay, South);
        QCOMPARE(tracker.play(Card("AS")), PlayRefusal::None);
        QCOMPARE(tracker.state(Card("AS")), CardState::Cleared);

        // Skat's laid-aside cards are out of the play.
        CardTracker skat;
        skat.startGame(Hand(Game::Skat, {}, Forehand), FullDeck);
        QCOMPARE(skat.deck(), 32);
        HandRecord withSkat = skat.hand();
        withSkat.skat = Cards("7C 8C");
        skat.changeHand(withSkat, "Skat");
        QCOMPARE(skat.state(Card("7C")), CardState::Cleared);
        QCOMPARE(skat.play(Card("7C")), PlayRefusal::LaidAside);
        QCOMPARE(skat.play(Card("2C")), PlayRefusal::NotInGame);
        skat.history().undo();
        QCOMPARE(skat.state(Card("7C")), CardState::Normal);
        QVERIFY(skat.hand().skat.isEmpty());
    }

    // A new hand is one step: every card back, tricks and contract gone, the
    // game and seats kept.
    void newHandIsOneStep()
    {
        CardTracker tracker;
        HandRecord hand = Hand(Game::Bridge, {}, East);
        hand.contract = ParseContract(u"4S N");
        tracker.startGame(hand, FullDeck);
        for (const CardId card : Cards("AH KH 2S QH"))
            tracker.play(card);
        tracker.apply(Card("AC"), CardAction::Mark);
        const HandRecord played = tracker.hand();
        tracker.newHand("New Hand");
        QVERIFY(tracker.hand().plays.isEmpty());
        QVERIFY(!tracker.hand().contract);
        QCOMPARE(tracker.hand().game, Game::Bridge);
        QCOMPARE(tracker.hand().firstLeader, East);
        QCOMPARE(tracker.state(Card("AH")), CardState::Normal);
        QCOMPARE(tracker.state(Card("AC")), CardState::Normal);
        QCOMPARE(tracker.history().undoText(), QStringLiteral("New Hand"));
        tracker.history().undo();
        QCOMPARE(tracker.hand(), played);
        QCOMPARE(tracker.state(Card("AC")), CardState::Marked);
    }

    // Free is the plain tracker: a play is refused nowhere and nothing is recorded.
    void freeRecordsNothing()
    {
        CardTracker tracker;
        tracker.startGame(NewHandRecord(Game::Free, South), 24);
        QCOMPARE(tracker.deck(), 24);
        QVERIFY(!tracker.inGame());
        QCOMPARE(Analyse(tracker.hand()).toPlay, NoSeat);
    }

    void seatsFromStoredWords()
    {
        QCOMPARE(SeatFromWord(Game::Bridge, 3), West);
        QCOMPARE(SeatFromWord(Game::Skat, 3), Forehand); // West is no Skat seat
        QCOMPARE(SeatFromWord(Game::Skat, 6), Rearhand);
        QCOMPARE(SeatFromWord(Game::Hearts, 5), South);
        QCOMPARE(SeatWord(Game::Skat, Middlehand), 5);
    }

private:
    static int GameWordsIndex(const QString &skatGame)
    {
        static const QStringList names{"Grand", "Clubs", "Spades", "Hearts", "Diamonds", "Null"};
        return static_cast<int>(names.indexOf(skatGame));
    }
};

QTEST_GUILESS_MAIN(TestPlay)
#include "tst_play.moc"
