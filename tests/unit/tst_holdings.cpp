// Who can still hold each unplayed card: the program's sets against every
// consistent deal listed by brute force, on random small positions of each
// game; and a table of positions, one for each reason a holder is certain.
#include "cardcodes.h"
#include "holdingsoracle.h"

#include "model/cards/cardentry.h"
#include "model/hand/cardtracker.h"
#include "model/games/holdings.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// Whole tricks of one suit each ("SSH": two of spades, one of hearts), every
// seat following from the suit's top down, so that the leader takes each and
// leads the next; then the cards given.
QList<CardId> Plays(const QString &fill, const QString &plays, int seats)
{
    QList<CardId> cards;
    std::array<int, 4> top{12, 12, 12, 12};
    for (QChar suit : fill) {
        const int group = QStringLiteral("SHDC").indexOf(suit);
        for (int i = 0; i < seats; ++i)
            cards.append(CardId{CardGroup(group), top[group]--});
    }
    return cards + Cards(plays);
}

QString PlaceLetters(Game game, uint8_t places)
{
    QString letters;
    for (int place = 0; place < 5; ++place)
        if (places & (1u << place))
            letters += (game == Game::Skat ? QStringLiteral("FMR?K") : QStringLiteral("NESW?"))[place];
    return letters;
}

// The certain holders as "W:QS TH 9H N:2C", seats in order.
QString CertainText(Game game, const Holdings &h)
{
    QStringList seats;
    for (int seat = 0; seat < SeatCount(game); ++seat) {
        QList<CardId> cards = h.certain(seat);
        // Suit by suit, each from the top.
        std::sort(cards.begin(), cards.end(), [](CardId a, CardId b) {
            return a.group != b.group ? a.group < b.group : a.rank > b.rank;
        });
        QStringList codes;
        for (CardId card : cards)
            codes.append(CardCode(card));
        if (!codes.isEmpty())
            seats.append(PlaceLetters(game, 1u << seat) + QLatin1Char(':') + codes.join(QLatin1Char(' ')));
    }
    return seats.join(QLatin1Char(' '));
}

// Differences between the program's places and the deals listed, card by card.
QString Differences(const HandRecord &hand, const Holdings &h, const OracleResult &oracle)
{
    QStringList wrong;
    for (CardId card : AllCards()) {
        const int i = Holdings::CardIndex(card);
        if (h.places[i] != oracle.places[i])
            wrong.append(QStringLiteral("%1 %2 (deals: %3)")
                             .arg(CardCode(card), PlaceLetters(hand.game, h.places[i]),
                                  PlaceLetters(hand.game, oracle.places[i])));
    }
    return wrong.join(QStringLiteral(", "));
}

struct Position {
    HandRecord hand;
    QList<CardId> mine;
    std::array<QList<CardId>, 5> dealt; // seats, then the skat
    bool misEntered = false;
};

// A random deal played legally to some cards before the end, with some of
// the user's cards marked, dummy's shown, the skat entered; sometimes a card
// another seat holds marked as the user's, a mis-entry.
Position RandomPosition(QRandomGenerator &rng, Game game)
{
    Position p;
    const int seats = SeatCount(game);
    QList<CardId> deck;
    for (CardId card : AllCards())
        if (InDeck(card, GameDeck(game)) && card.group != CardGroup::Jokers)
            deck.append(card);
    for (qsizetype i = deck.size() - 1; i > 0; --i)
        deck.swapItemsAt(i, rng.bounded(int(i + 1)));
    HandRecord &hand = p.hand;
    hand = NewHandRecord(game, DefaultSeat(game));
    hand.firstLeader = rng.bounded(seats);
    const int perSeat = game == Game::Skat ? 10 : 13;
    for (int i = 0; i < deck.size(); ++i)
        p.dealt[i / perSeat < seats ? i / perSeat : SkatPlace].append(deck[i]);
    if (game == Game::Bridge) {
        Contract contract;
        contract.declarer = rng.bounded(4);
        if (rng.bounded(5) != 4)
            contract.trumps = CardGroup(rng.bounded(4));
        hand.contract = contract;
        hand.firstLeader = (contract.declarer + 1) % 4;
    } else if (game == Game::Skat) {
        hand.skatGame = AllSkatGames[rng.bounded(6)];
        hand.skatDeclarer = rng.bounded(3);
        if (rng.bounded(2))
            hand.skat = p.dealt[SkatPlace];
    }
    const int tricksLeft = 1 + rng.bounded(3);
    const int plays = (hand.trickCount() - tricksLeft) * seats + rng.bounded(seats);
    std::array<QList<CardId>, 4> held{p.dealt[0], p.dealt[1], p.dealt[2], p.dealt[3]};
    while (hand.plays.size() < plays) {
        const HandAnalysis a = Analyse(hand);
        QList<CardId> &cards = held[a.toPlay];
        QList<CardId> legal = cards;
        if (const Trick *trick = a.current()) {
            const Follow led = hand.rules().follows(trick->cards.first());
            QList<CardId> following;
            for (CardId card : cards)
                if (hand.rules().follows(card) == led)
                    following.append(card);
            if (!following.isEmpty())
                legal = following;
        }
        const CardId card = legal[rng.bounded(int(legal.size()))];
        cards.removeOne(card);
        hand.plays.append(card);
    }
    // Few enough unplayed cards to list every deal: the user's own all marked
    // when three tricks are left.
    for (CardId card : held[hand.mySeat])
        if (tricksLeft == 3 || rng.bounded(2))
            p.mine.append(card);
    if (game == Game::Bridge && !hand.plays.isEmpty() && rng.bounded(2))
        hand.dummyCards = p.dealt[hand.dummy()];
    if (rng.bounded(4) == 0) {
        const int other = (hand.mySeat + 1 + rng.bounded(seats - 1)) % seats;
        if (!held[other].isEmpty()) {
            p.mine.append(held[other][rng.bounded(int(held[other].size()))]);
            p.misEntered = true;
        }
    }
    return p;
}

} // namespace

class TestHoldings : public QObject {
    Q_OBJECT

private slots:
    // Random positions of each game: the program's places are exactly those of
    // the deals listed; no deal at all is a contradiction; what is said
    // certain of a truthful entry is true of the deal.
    void matchesEveryDealListed_data()
    {
        QTest::addColumn<int>("game");
        for (Game game : {Game::Hearts, Game::Spades, Game::Bridge, Game::Skat})
            QTest::addRow("%s", qPrintable(GameWords()[int(game)])) << int(game);
    }
    void matchesEveryDealListed()
    {
        QFETCH(int, game);
        QRandomGenerator rng(27 + game);
        int certain = 0, contradictions = 0;
        for (int round = 0; round < 250; ++round) {
            const Position p = RandomPosition(rng, Game(game));
            const Holdings h = WorkOutHoldings(p.hand, Analyse(p.hand), p.mine);
            const OracleResult deals = ListDeals(p.hand, p.mine);
            const QString where = QStringLiteral("round %1, plays %2").arg(round).arg(p.hand.plays.size());
            QVERIFY2(h.contradiction == (deals.deals == 0), qPrintable(where));
            if (!p.misEntered)
                QVERIFY2(!h.contradiction, qPrintable(where));
            if (h.contradiction) {
                ++contradictions;
                continue;
            }
            QVERIFY2(h.places == deals.places, qPrintable(where + ": " + Differences(p.hand, h, deals)));
            for (int seat = 0; seat < p.hand.seatCount(); ++seat) {
                for (CardId card : h.certain(seat)) {
                    ++certain;
                    if (!p.misEntered)
                        QVERIFY2(p.dealt[seat].contains(card), qPrintable(where + ": " + CardCode(card)));
                }
            }
        }
        // The positions say something, and mis-entries show up.
        QVERIFY(certain > 250);
        QVERIFY(contradictions > 0);
    }

    // One position for each reason a card's holder is certain, and for a contradiction.
    void eachReason_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("table"); // Bridge: contract; Skat: declarer's game
        QTest::addColumn<int>("leader");
        QTest::addColumn<QString>("fill"); // whole tricks of a suit each, the leader taking them
        QTest::addColumn<QString>("plays");
        QTest::addColumn<QString>("mine");  // marked by the user (South; Skat: Forehand)
        QTest::addColumn<QString>("known"); // dummy's thirteen, or the skat
        QTest::addColumn<QString>("certain");
        QTest::addColumn<bool>("contradiction");

        const int hearts = int(Game::Hearts), bridge = int(Game::Bridge), skat = int(Game::Skat);
        QTest::newRow("nothing known, nothing certain")
            << hearts << "" << North << "SSSHHHDDDC" << "" << "" << "" << "" << false;
        // One card unplayed, and only West has a card left.
        QTest::newRow("counts alone")
            << hearts << "" << North << "SSSHHHDDDCCC" << "2S 2H 2D" << "" << "" << "W:2C" << false;
        // East, South and West showed out of clubs: the clubs left are North's.
        QTest::newRow("voids alone")
            << hearts << "" << North << "SSSHHHCC" << "5C 2H 2S AD" << "" << "" << "N:6C 4C 3C 2C" << false;
        // West showed out of clubs and has four cards left: as many as the
        // spades, hearts and diamonds unplayed outside the user's hand.
        QTest::newRow("voids and counts")
            << hearts << "" << North << "SSHHHDDD" << "AC KC QC 2S" << "6S 2D" << ""
            << "S:6S 2D W:5S 4S 3S 2H" << false;
        QTest::newRow("the user's hand")
            << hearts << "" << North << "SSSHHHDDD" << "" << "2S 2H 2D" << "" << "S:2S 2H 2D" << false;
        // North and East have played to the last trick; of the two cards left the user holds one.
        QTest::newRow("the user's hand and counts")
            << hearts << "" << North << "SSSHHHDDDCCC" << "2S 2H" << "2D" << "" << "S:2D W:2C" << false;
        // East declares, West is dummy: its cards are known, and nobody else's.
        QTest::newRow("dummy")
            << bridge << "3NT E" << South << "SSSHHHDD" << "" << ""
            << "KS 9S 5S KH 9H 5H KD 9D AC KC QC JC TC" << "W:AC KC QC JC TC" << false;
        // Null, so that the suits keep their order; Middlehand and Rearhand show
        // out of clubs, and the skat is entered: the last club is Forehand's.
        QTest::newRow("skat") << skat << "Null" << Forehand << "SSHHDDCC" << "8C 8H 7H" << "" << "8S 7S"
                              << "F:7C" << false;
        // Not entered, the skat may hold it.
        QTest::newRow("skat not entered")
            << skat << "Null" << Forehand << "SSHHDDCC" << "8C 8H 7H" << "" << "" << "" << false;
        // Contradictions: what the voids alone say stands.
        QTest::newRow("a revoke") << hearts << "" << North << "SSSHHHCC" << "5C 2H 2S AD  4C 3C 2C KD" << ""
                                  << "" << "N:6C" << true;
        QTest::newRow("the user holds a card of a suit they showed out of")
            << hearts << "" << North << "SSSHHHCC" << "5C 2H 2S AD" << "3C" << "" << "N:6C 4C 3C 2C" << true;
        QTest::newRow("more cards marked than the user has left")
            << hearts << "" << North << "SSSHHHDDDCC" << "" << "2S 2H 2D 6C" << "" << "" << true;
        QTest::newRow("dummy's card played by another seat")
            << bridge << "3NT E" << South << "SSSHHHDD" << "2S AC KC" << ""
            << "KS 9S 5S KH 9H 5H KD 9D AC KC QC JC TC" << "" << true;
    }
    void eachReason()
    {
        QFETCH(int, game);
        QFETCH(QString, table);
        QFETCH(int, leader);
        QFETCH(QString, fill);
        QFETCH(QString, plays);
        QFETCH(QString, mine);
        QFETCH(QString, known);
        QFETCH(QString, certain);
        QFETCH(bool, contradiction);
        HandRecord hand = NewHandRecord(Game(game), DefaultSeat(Game(game)));
        hand.firstLeader = leader;
        if (hand.game == Game::Bridge)
            hand.contract = ParseContract(table);
        if (hand.game == Game::Skat) {
            hand.skatGame = table == QLatin1String("Null") ? SkatGame::Null : SkatGame::Grand;
            hand.skatDeclarer = Forehand;
            hand.skat = Cards(known);
        } else {
            hand.dummyCards = Cards(known);
        }
        hand.plays = Plays(fill, plays, hand.seatCount());
        const HandAnalysis a = Analyse(hand);
        const Holdings h = WorkOutHoldings(hand, a, Cards(mine));
        QCOMPARE(h.contradiction, contradiction);
        QCOMPARE(CertainText(hand.game, h), certain);
        // And the program agrees with every deal listed.
        const qint64 limit = 5'000'000;
        const OracleResult deals = ListDeals(hand, Cards(mine), limit);
        QVERIFY(deals.deals < limit);
        QCOMPARE(deals.deals == 0, contradiction);
        if (!contradiction)
            QVERIFY2(h.places == deals.places, qPrintable(Differences(hand, h, deals)));
    }
};

QTEST_GUILESS_MAIN(TestHoldings)
#include "tst_holdings.moc"
