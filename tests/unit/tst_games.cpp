// The games after the first four, each a row of rules: Euchre, Schafkopf and
// Doppelkopf. Who takes a trick in each of their types, the sides found in
// the play, going alone, the copies of Doppelkopf's double deck on the strip,
// in the history and in the state file; whole engine-played hands replayed
// against their records, with who holds what checked against every deal listed.
#include "cardcodes.h"
#include "holdingsoracle.h"

#include "model/hand/cardtracker.h"
#include "model/hand/handexport.h"
#include "model/hand/handstate.h"
#include "model/text/stringtable.h"

#include <QFile>
#include <bit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Searches the game's row of rules for the type whose word matches, so a row's order decides the
// index a record stores. A word the row lacks stops the whole test run through qFatal rather than
// returning an index.
int TypeIndex(Game game, const QString &word)
{
    const QList<GameType> &types = RulesOf(game).types;
    for (int i = 0; i < types.size(); ++i)
        if (word == QLatin1String(types[i].word))
            return i;
    qFatal("no type %s", qPrintable(word));
}

// Maps one letter of "SHDC" to the card group at that position, so "S" gives group 0 and "C" gives
// group 3. The size check keeps an empty or longer word from matching, and either of those gives
// no suit.
std::optional<CardGroup> Suit(const QString &letter)
{
    const qsizetype index = QStringLiteral("SHDC").indexOf(letter);
    return letter.size() == 1 && index >= 0 ? std::optional<CardGroup>(CardGroup(index)) : std::nullopt;
}

// Maps a seat letter to its position in "NESW", so "N" is 0 and "W" is 3. A word that is not one
// character long, such as an empty field, gives NoSeat.
int SeatOf(const QString &letter)
{
    return letter.size() == 1 ? int(QStringLiteral("NESW").indexOf(letter)) : int(NoSeat);
}

// Builds a record seen from South's side and sets its type, suit, declarer and first leader. The
// defaults are no suit, no declarer and a North lead. The declarer goes into skatDeclarer whatever
// the game is.
HandRecord Hand(Game game, const QString &type, const QString &suit = {}, int declarer = NoSeat, int leader = North)
{
    HandRecord hand = NewHandRecord(game, South);
    hand.gameType = TypeIndex(game, type);
    hand.suit = Suit(suit);
    hand.skatDeclarer = declarer;
    hand.firstLeader = leader;
    return hand;
}

// An engine-played hand as its record gives it (tests/data/records/*.hand).
struct HandFile {
    // Every "key: value" line of the record by its key; a later line with the same key replaces an
    // earlier one.
    QHash<QString, QString> fields;
    std::array<QList<CardId>, 5> dealt; // the seats, then the cards aside
    // Each card in the order played, with the seat the record says played it.
    QList<QPair<int, CardId>> plays;

    HandRecord hand() const
    {
        // The game is the position of the record's "Game" word in GameWords. The type, suit,
        // declarer and leader then go through Hand, and only the exact value "1" turns going alone
        // on.
        const Game game = Game(GameWords().indexOf(fields.value("Game")));
        HandRecord hand = Hand(game, fields.value("Type"), fields.value("Suit"), SeatOf(fields.value("Declarer")),
                               SeatOf(fields.value("Leader")));
        hand.alone = fields.value("Alone") == QLatin1String("1");
        return hand;
    }
};

HandFile ReadHandFile(const QString &name)
{
    // The path is built from the ORVANE_SOURCE_DIR environment variable, so the test must run with
    // it set. A file that will not open stops the run.
    QFile file(qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/tests/data/records/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(file.fileName()));
    HandFile record;
    // Blank lines are dropped by the split, and lines starting with '#' are skipped.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // The key is the text before the first ": ", and the value is everything after it,
        // including any later ": ".
        const QString key = line.section(QStringLiteral(": "), 0, 0);
        const QString value = line.section(QStringLiteral(": "), 1);
        record.fields.insert(key, value);
        // A "Deal X" key fills the slot of seat X with that seat's dealt cards.
        if (key.startsWith(QStringLiteral("Deal ")))
            record.dealt[SeatOf(key.mid(5))] = Cards(value);
        // "-" marks a hand with nothing aside, which leaves the aside slot empty.
        if (key == QLatin1String("Aside") && value != QLatin1String("-"))
            record.dealt[AsidePlace] = Cards(value);
        // Each space-separated play is a seat letter, one separating character, and then the card
        // code from the third character on.
        if (key == QLatin1String("Plays"))
            for (const QString &play : value.split(QLatin1Char(' ')))
                record.plays.append({SeatOf(play.left(1)), Card(play.mid(2))});
    }
    return record;
}

// One seat letter per trick, in order, for its winner; three tricks taken by North, North and East
// give "NNE", in the form of the record's "Winners" line.
QString Winners(const HandAnalysis &a)
{
    QString winners;
    for (const Trick &trick : a.tricks)
        winners += QStringLiteral("NESW")[trick.winner];
    return winners;
}

// For each seat in N, E, S, W order, lists the follow classes it is shown out of, using the
// letters "SHDCT" indexed by Follow. A seat void in nothing shows "-", as in "N:- E:D S:HT W:-",
// the form of the record's "Voids" line.
QString Voids(const HandAnalysis &a)
{
    QStringList seats;
    for (int seat = 0; seat < 4; ++seat) {
        QString suits;
        for (Follow suit : AllFollows)
            if (a.isVoid(seat, suit))
                suits += QStringLiteral("SHDCT")[int(suit)];
        seats.append(QStringLiteral("NESW")[seat] + QLatin1Char(':') + (suits.isEmpty() ? QStringLiteral("-") : suits));
    }
    return seats.join(QLatin1Char(' '));
}

// Gives one entry per seat, skipping the seat that sits out, such as "N3 E1 S1" when West sits
// out. This matches the record's "Tricks" and "Points" lines.
QString PerSeat(const HandRecord &hand, const std::array<int, 4> &values)
{
    QStringList seats;
    for (int seat = 0; seat < 4; ++seat)
        if (seat != hand.sitter())
            seats.append(QStringLiteral("NESW")[seat] + QString::number(values[seat]));
    return seats.join(QLatin1Char(' '));
}

// The places and the copies surely held, against every deal listed.
QString Differences(const Holdings &h, const OracleResult &deals)
{
    QStringList wrong;
    for (CardId card : AllCards()) {
        const int i = Holdings::CardIndex(card);
        if (h.places[i] != deals.places[i] || h.least[i] != deals.least[i])
            wrong.append(QStringLiteral("%1 places %2/%3 least %4%5%6%7/%8%9%10%11")
                             .arg(CardCode(card))
                             .arg(h.places[i])
                             .arg(deals.places[i])
                             .arg(h.least[i][0])
                             .arg(h.least[i][1])
                             .arg(h.least[i][2])
                             .arg(h.least[i][3])
                             .arg(deals.least[i][0])
                             .arg(deals.least[i][1])
                             .arg(deals.least[i][2])
                             .arg(deals.least[i][3]));
    }
    return wrong.join(QStringLiteral(", "));
}

} // namespace

class TestGames : public QObject {
    Q_OBJECT

private slots:
    // HandText is later compared with English text, so the en_US string table must be loaded
    // before any test runs.
    void initTestCase() { QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US")))); }

    void trickWinners_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("suit");
        QTest::addColumn<QString>("trick");
        // The winner is the card's position in the trick, with the led card at 0, not a seat.
        QTest::addColumn<int>("winner"); // index in the trick

        const int euchre = int(Game::Euchre), schafkopf = int(Game::Schafkopf), doppelkopf = int(Game::Doppelkopf);
        // With hearts as trump, the jack of hearts (the right bower) beats both the ace of hearts
        // and the jack of diamonds (the left bower), so position 2 wins.
        QTest::newRow("euchre: right bower highest") << euchre << "Trumps" << "H" << "AH JD JH" << 2;
        QTest::newRow("euchre: left bower over the trump ace") << euchre << "Trumps" << "H" << "AH KH JD" << 2;
        QTest::newRow("euchre: left bower is a trump on its own suit") << euchre << "Trumps" << "H" << "AD KD JD" << 2;
        QTest::newRow("euchre: the other jacks are plain") << euchre << "Trumps" << "H" << "QS JS JC" << 0;
        QTest::newRow("euchre: trump ruffs") << euchre << "Trumps" << "S" << "AD 9S KD" << 1;
        QTest::newRow("euchre: spades, the club jack is left") << euchre << "Trumps" << "S" << "AS JC JS" << 2;
        QTest::newRow("sauspiel: Ober over Unter") << schafkopf << "Sauspiel" << "C" << "JC QD 7H" << 1;
        QTest::newRow("sauspiel: acorn Ober highest") << schafkopf << "Sauspiel" << "C" << "QS QC QH" << 1;
        QTest::newRow("sauspiel: hearts trump") << schafkopf << "Sauspiel" << "C" << "AC TC 7H 8C" << 2;
        QTest::newRow("sauspiel: the called ace takes its suit") << schafkopf << "Sauspiel" << "C" << "KC AC 9C TC" << 1;
        QTest::newRow("sauspiel: ten over king") << schafkopf << "Sauspiel" << "S" << "KS TS 9S 7S" << 1;
        // In Wenz only the Unter are trump, so the jack of diamonds beats the heart ace, queen and
        // king.
        QTest::newRow("wenz: Unter alone trump") << schafkopf << "Wenz" << "" << "AH QH JD KH" << 2;
        QTest::newRow("wenz: Ober below king in its suit") << schafkopf << "Wenz" << "" << "QH KH 7H 9H" << 1;
        QTest::newRow("wenz: hearts no trump") << schafkopf << "Wenz" << "" << "AS 7H 8S 9S" << 0;
        QTest::newRow("solo: the chosen suit trump") << schafkopf << "Solo" << "S" << "AH 7S KH TH" << 1;
        QTest::newRow("solo: Unter over the suit's ace") << schafkopf << "Solo" << "S" << "AS JD TS 7S" << 1;
        QTest::newRow("doppelkopf: ten of hearts highest") << doppelkopf << "Normal" << "" << "QC TH QS JC" << 1;
        // Doppelkopf has two copies of each card, so a trick can hold the same card twice; here
        // the earlier queen of clubs wins.
        QTest::newRow("doppelkopf: the first of two equal cards") << doppelkopf << "Normal" << "" << "QC QC JD AD" << 0;
        QTest::newRow("doppelkopf: the first ten of hearts") << doppelkopf << "Normal" << "" << "9D TH TH QC" << 1;
        QTest::newRow("doppelkopf: diamonds trump") << doppelkopf << "Normal" << "" << "AS 9D TS AS" << 1;
        QTest::newRow("doppelkopf: hearts ten is no heart") << doppelkopf << "Normal" << "" << "AH KH TH 9H" << 2;
        QTest::newRow("doppelkopf: the first ace of a plain suit") << doppelkopf << "Normal" << "" << "KC AC AC TC" << 1;
        QTest::newRow("queen solo: jacks are plain") << doppelkopf << "QueenSolo" << "" << "AC JC QD TC" << 2;
        QTest::newRow("queen solo: no diamonds trump") << doppelkopf << "QueenSolo" << "" << "AS 9D KS 9S" << 0;
        QTest::newRow("jack solo: queens are plain") << doppelkopf << "JackSolo" << "" << "QH AH JD KH" << 2;
        QTest::newRow("suit solo: hearts, the ten still highest") << doppelkopf << "SuitSolo" << "H" << "AH TH QC 9H" << 1;
        QTest::newRow("suit solo: clubs trump") << doppelkopf << "SuitSolo" << "C" << "AD 9C KD TD" << 1;
        QTest::newRow("fleshless: natural order") << doppelkopf << "Fleshless" << "" << "QS JS AS KS" << 2;
        QTest::newRow("fleshless: ten over king") << doppelkopf << "Fleshless" << "" << "KH TH QH JH" << 1;
    }
    void trickWinners()
    {
        QFETCH(int, game);
        QFETCH(QString, type);
        QFETCH(QString, suit);
        QFETCH(QString, trick);
        QFETCH(int, winner);
        // Builds a bare record for the game, type and suit and asks its rules which position of
        // the trick wins. No plays are needed for this.
        QCOMPARE(Hand(Game(game), type, suit).rules().winner(Cards(trick)), winner);
    }

    // A left bower on a lead of its own suit shows the seat out of it: it is a trump.
    void leftBowerShowsOut()
    {
        // Hearts are trump and North leads. North plays AD, East JD, South KD and West 9D.
        const HandAnalysis a = Analyse([] {
            HandRecord hand = Hand(Game::Euchre, "Trumps", "H", North, North);
            hand.plays = Cards("AD JD KD 9D");
            return hand;
        }());
        // The jack of diamonds counts as a heart here, so East has not followed diamonds and is
        // shown out of them. South did follow with KD.
        QVERIFY(a.isVoid(East, Follow::Diamonds));
        QVERIFY(!a.isVoid(South, Follow::Diamonds));
        // East's left bower is the only trump in the trick, so it beats North's ace.
        QCOMPARE(a.tricks[0].winner, East);
    }

    // Going alone: the maker's partner sits out, three cards a trick, the turn passing them by.
    void goingAlone()
    {
        // East makes spades and goes alone, so West, East's partner, sits out. West was to lead,
        // so the lead passes to the next seat, North.
        HandRecord hand = Hand(Game::Euchre, "Trumps", "S", East, West); // West sits out, and would have led
        hand.alone = true;
        QCOMPARE(hand.sitter(), West);
        // The first trick is North AH, East KH and South QH. North then leads 9S to the second
        // trick. The double space is expected to split like a single space.
        hand.plays = Cards("AH KH QH  9S");
        const HandAnalysis a = Analyse(hand);
        QCOMPARE(a.tricks[0].leader, North);
        QCOMPARE(a.tricks[0].cards.size(), 3);
        // No spade fell in the first trick, so the heart ace wins it and North leads again.
        QCOMPARE(a.tricks[0].winner, North);
        // After North's 9S it is East's turn, since West is passed by.
        QCOMPARE(a.toPlay, East);
        // In a trick led by South with West sitting out, the card at position 1 comes from North,
        // not West.
        QCOMPARE((Trick{South, {}, NoSeat, West}).seatOf(1, 4), North); // West passed over
        const Holdings h = WorkOutHoldings(hand, a, {});
        // Each seat began with five cards. North has played two, East and South one each, and West
        // none, giving 3, 4, 4 and 5.
        QCOMPARE(h.left, (std::array<int, 4>{3, 4, 4, 5}));
        hand.alone = false;
        // With all four in play, the recorded leader West leads.
        QCOMPARE(Analyse(hand).tricks[0].leader, West);
    }

    // The sides: Doppelkopf's Re by the queens of clubs, known once both have
    // fallen; Sauspiel's partner by the called ace; a solo at once.
    void sidesFoundInThePlay()
    {
        // In a normal game no declarer is set, so the Re side can only be found from who plays the
        // queens of clubs.
        HandRecord dopp = Hand(Game::Doppelkopf, "Normal", {}, NoSeat, North);
        dopp.plays = Cards("QC 9D AD TD");
        HandAnalysis a = Analyse(dopp);
        QCOMPARE(a.team[North], 0);
        // Only one queen of clubs has fallen, and the other could be held by any of the other
        // three seats.
        QVERIFY(!a.teamsKnown);
        dopp.plays += Cards("9C QC AC TC"); // North won and leads; East plays the second queen
        a = Analyse(dopp);
        QCOMPARE(a.tricks[0].winner, North);
        QCOMPARE(a.tricks[1].winner, East);
        QVERIFY(a.teamsKnown);
        QCOMPARE(a.team, (std::array<int, 4>{0, 0, 1, 1}));
        // The first trick is QC 3, 9D 0, AD 11 and TD 10, which is 24. The second is 9C 0, QC 3,
        // AC 11 and TC 10, also 24. North and East take both, so Re has 48 points and two tricks.
        QCOMPARE(a.teamPoints[0], 24 + 24);
        QCOMPARE(a.teamPoints[1], 0);
        QCOMPARE(a.teamTricks, (std::array<int, 2>{2, 0}));

        // West declares a Sauspiel calling the ace of clubs. North leads, and West takes the first
        // trick with the ace of spades.
        HandRecord saus = Hand(Game::Schafkopf, "Sauspiel", "C", West, North);
        saus.plays = Cards("KS 9S TS AS");
        // The called ace has not fallen yet, so only the declarer's side is known.
        QVERIFY(!Analyse(saus).teamsKnown);
        QCOMPARE(Analyse(saus).team[West], 0);
        saus.plays += Cards("7C AC 8C 9C"); // West leads, North the ace
        a = Analyse(saus);
        QVERIFY(a.teamsKnown);
        // North played the ace of clubs, so North is West's partner. North and West are side 0,
        // and East and South are side 1.
        QCOMPARE(a.team, (std::array<int, 4>{0, 1, 1, 0}));
        // Only the first two lines of the hand text are compared. These are the game and type with
        // the called ace, then the declarer.
        QCOMPARE(HandText(saus, [](CardId) { return CardState::Normal; }).section(QLatin1Char('\n'), 0, 1),
                 QStringLiteral("Game: Schafkopf, Sauspiel: Ace of Clubs\nDeclarer: West"));

        HandRecord solo = Hand(Game::Doppelkopf, "QueenSolo", {}, South, North);
        // In a queen solo South plays alone, so the sides are known before any card falls: South
        // is side 0 and the other three are side 1.
        QVERIFY(Analyse(solo).teamsKnown);
        QCOMPARE(Analyse(solo).team, (std::array<int, 4>{1, 1, 0, 1}));
    }

    // Doppelkopf's double deck: a click clears one copy, a right click marks
    // one; the counts, undo, the refusals and the state file count copies.
    void copiesOfAFace()
    {
        CardTracker tracker;
        // West leads. The full deck is passed, and the tracker narrows it to Doppelkopf's cards.
        tracker.startGame(Hand(Game::Doppelkopf, "Normal", {}, NoSeat, West), FullDeck);
        QCOMPARE(tracker.deck(), 24);
        QCOMPARE(tracker.copies(), 2);
        // Six hearts faces, with two copies each, make twelve. The ten of hearts counts here
        // although Doppelkopf plays it as a trump.
        QCOMPARE(tracker.cardsLeft(CardGroup::Hearts), 12);
        QSignalSpy changed(&tracker, &CardTracker::cardChanged);
        QCOMPARE(tracker.play(Card("TH")), PlayRefusal::None); // West
        // One copy of the ten of hearts is still out, so the face stays Normal. The second copy is
        // what clears it.
        QCOMPARE(tracker.copiesLeft(Card("TH")), 1);
        QCOMPARE(tracker.state(Card("TH")), CardState::Normal);
        QCOMPARE(tracker.cardsLeft(CardGroup::Hearts), 11);
        // A single play emits exactly one cardChanged.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(tracker.play(Card("TH")), PlayRefusal::None); // North, the second copy
        QCOMPARE(tracker.state(Card("TH")), CardState::Cleared);
        // Both copies have been played, so a third is refused.
        QCOMPARE(tracker.play(Card("TH")), PlayRefusal::AlreadyPlayed);
        tracker.history().undo();
        QCOMPARE(tracker.copiesLeft(Card("TH")), 1);
        // The undo takes back only North's copy, leaving West's play.
        QCOMPARE(tracker.hand().plays, Cards("TH"));

        // The user (South) marks both copies of a queen; East cannot play it, South can.
        tracker.apply(Card("QC"), CardAction::Mark);
        // One Mark marks one copy as the user's.
        QCOMPARE(tracker.copiesMarked(Card("QC")), 1);
        // North is next after West. North may play a queen of clubs because the second, unmarked
        // copy is still out.
        QCOMPARE(tracker.play(Card("QC")), PlayRefusal::None); // North: the copy the user does not hold
        // North's play used the copy the user does not hold, so the mark stays.
        QCOMPARE(tracker.copiesMarked(Card("QC")), 1);
        QCOMPARE(tracker.copiesLeft(Card("QC")), 1);
        // The only copy left is marked as South's, so no other seat may play it.
        QCOMPARE(tracker.play(Card("QC")), PlayRefusal::HeldByMe); // East
        QCOMPARE(tracker.play(Card("9S")), PlayRefusal::None);     // East
        QCOMPARE(tracker.play(Card("QC")), PlayRefusal::None);     // South, their own
        // South's own play uses the marked copy, so no mark is left and both copies are gone.
        QCOMPARE(tracker.copiesMarked(Card("QC")), 0);
        QCOMPARE(tracker.state(Card("QC")), CardState::Cleared);

        // Marks go one copy at a time, then back.
        tracker.apply(Card("AS"), CardAction::Mark);
        tracker.apply(Card("AS"), CardAction::Mark);
        QCOMPARE(tracker.copiesMarked(Card("AS")), 2);
        // A Mark on a face already marked twice goes back to no marks, which makes the action
        // cycle 0, 1, 2, 0.
        tracker.apply(Card("AS"), CardAction::Mark);
        QCOMPARE(tracker.copiesMarked(Card("AS")), 0);
        // The undo brings back the two marks as they stood before the wrap.
        tracker.history().undo();
        QCOMPARE(tracker.copiesMarked(Card("AS")), 2);
        tracker.apply(Card("KD"), CardAction::Mark);

        // The state file lists a card once per copy, and brings the copies back.
        const HandState saved = CurrentHandState(tracker);
        // Both queens of clubs were played, so the state lists it once per copy. The same holds
        // for the two marked aces of spades and for the plays.
        QCOMPARE(saved.cleared.count(Card("QC")), 2);
        QCOMPARE(saved.marked.count(Card("AS")), 2);
        QCOMPARE(saved.hand.plays.count(Card("QC")), 2);
        const std::optional<HandState> read = HandStateFromJson(HandStateToJson(saved));
        QVERIFY(read);
        // A write and read of the state gives back an equal state.
        QCOMPARE(*read, saved);
        CardTracker restored;
        RestoreHandState(restored, *read);
        for (CardId card : AllCards()) {
            // Every card's copies left and copies marked are the same in the restored tracker as
            // in the original.
            QCOMPARE(restored.copiesLeft(card), tracker.copiesLeft(card));
            QCOMPARE(restored.copiesMarked(card), tracker.copiesMarked(card));
        }
        QCOMPARE(restored.hand(), tracker.hand());
        // A third copy is no card of the game.
        QByteArray json = HandStateToJson(saved);
        // Slips a third QC in as the first play. This depends on the writer's exact text for the
        // plays array; if that text differs, the replace does nothing.
        json.replace("\"plays\": [", "\"plays\": [\n            \"QC\",");
        QString why;
        // Reading must fail and give a reason that mentions a card appearing twice.
        QVERIFY(!HandStateFromJson(json, &why));
        QVERIFY2(why.contains(QStringLiteral("twice")), qPrintable(why));
    }

    // The type, the suit and going alone are kept, and a word that names none is refused.
    void stateOfTheLaterGames()
    {
        CardTracker tracker;
        HandRecord hand = Hand(Game::Euchre, "Trumps", "D", West, North);
        hand.alone = true;
        // A Euchre hand with diamonds as trump, made by West alone, with one card played, so the
        // state holds a type, a suit, the alone flag and a play.
        tracker.startGame(hand, FullDeck);
        tracker.play(Card("AC"));
        const QByteArray json = HandStateToJson(CurrentHandState(tracker));
        const std::optional<HandState> read = HandStateFromJson(json);
        QVERIFY(read);
        QCOMPARE(read->hand, tracker.hand());
        // Each change must be refused: a suit word that names no suit, a type word from outside
        // Euchre's row, and a number where the alone flag is a boolean.
        for (const auto &[from, to] : {std::pair{"\"Diamonds\"", "\"Stars\""}, {"\"Trumps\"", "\"Grand\""},
                                       {"\"alone\": true", "\"alone\": 1"}})
            QVERIFY2(!HandStateFromJson(QByteArray(json).replace(from, to)), from);
    }

    // Random Doppelkopf and Euchre positions near the end: the places and the
    // copies surely held are exactly those of the deals listed; and one copy
    // of a face surely held while the other may be elsewhere does occur.
    void copiesMatchEveryDealListed_data()
    {
        QTest::addColumn<int>("game");
        QTest::addRow("Doppelkopf") << int(Game::Doppelkopf);
        QTest::addRow("Euchre") << int(Game::Euchre);
        // Schafkopf runs here too, but as a single-copy deck it cannot raise the one-of-two count.
        QTest::addRow("Schafkopf") << int(Game::Schafkopf);
    }
    void copiesMatchEveryDealListed()
    {
        QFETCH(int, game);
        // The seed is fixed per game, so each row replays the same 150 deals every run.
        QRandomGenerator rng(31 + game);
        int oneOfTwo = 0, certain = 0;
        for (int round = 0; round < 150; ++round) {
            const GameRules &row = RulesOf(Game(game));
            QList<CardId> deck;
            // Builds the deck from the game's cards without jokers, with each face repeated once
            // per copy. It is then shuffled from the top down, swapping each place with one at or
            // below it.
            for (CardId card : AllCards())
                if (InDeck(card, row.deck) && card.group != CardGroup::Jokers)
                    for (int copy = 0; copy < row.copies; ++copy)
                        deck.append(card);
            for (qsizetype i = deck.size() - 1; i > 0; --i)
                deck.swapItemsAt(i, rng.bounded(int(i + 1)));
            // The type is chosen at random. The suit is one of spades, diamonds or clubs, so
            // hearts never comes up as the chosen suit. The declarer and leader are random seats.
            HandRecord hand = Hand(Game(game), QString::fromLatin1(row.types[rng.bounded(int(row.types.size()))].word),
                                   QStringLiteral("SDC").mid(rng.bounded(3), 1), rng.bounded(4), rng.bounded(4));
            hand.alone = row.canGoAlone && rng.bounded(2);
            std::array<QList<CardId>, 4> held;
            // The seats take consecutive blocks of the shuffled deck. Whatever follows 4 × tricks
            // cards, such as Euchre's four left over from 24, is never dealt.
            for (int i = 0; i < 4 * row.tricks; ++i)
                held[i / row.tricks].append(deck[i]);
            const int sitter = hand.sitter();
            // The play stops within the last two tricks: for 12 Doppelkopf tricks of four it stops
            // after 40 to 43 cards, and for a lone Euchre maker's five tricks of three it stops
            // after 9 to 11.
            const int plays = (row.tricks - 2) * hand.trickSize() + rng.bounded(hand.trickSize());
            while (hand.plays.size() < plays) {
                const HandAnalysis a = Analyse(hand);
                QList<CardId> legal;
                // A seat follows the led card's class when it can. Otherwise, or when no trick is
                // under way, any card it holds may be played.
                if (const Trick *trick = a.current())
                    for (CardId card : held[a.toPlay])
                        if (hand.rules().follows(card) == hand.rules().follows(trick->cards.first()))
                            legal.append(card);
                if (legal.isEmpty())
                    legal = held[a.toPlay];
                const CardId card = legal[rng.bounded(int(legal.size()))];
                held[a.toPlay].removeOne(card);
                hand.plays.append(card);
            }
            QList<CardId> mine;
            // Unless South sits out, about a third of South's remaining cards are passed as the
            // user's known cards.
            if (sitter != South)
                for (CardId card : held[South])
                    if (rng.bounded(3) == 0)
                        mine.append(card);
            const Holdings h = WorkOutHoldings(hand, Analyse(hand), mine);
            // Few enough cards unseen to list every deal: not Euchre's kitty with a lone maker's partner's hand.
            int unseen = 0;
            for (CardId card : AllCards())
                unseen += InDeck(card, row.deck) && card.group != CardGroup::Jokers ? hand.unplayed(card) : 0;
            // The round is skipped when more than 11 unplayed cards are not among the user's known
            // ones, so every deal can still be listed.
            if (unseen - mine.size() > 11)
                continue;
            const OracleResult deals = ListDeals(hand, mine);
            const QString where = QStringLiteral("round %1").arg(round);
            QVERIFY2(!h.contradiction && deals.deals > 0, qPrintable(where));
            // The places each card may be in, and the copies each seat surely holds, must equal
            // what the listed deals give exactly.
            QVERIFY2(h.places == deals.places && h.least == deals.least, qPrintable(where + ": " + Differences(h, deals)));
            for (CardId card : AllCards()) {
                const int i = Holdings::CardIndex(card);
                for (int seat = 0; seat < 4; ++seat) {
                    certain += h.least[i][seat];
                    // Counts a seat surely holding exactly one copy of a face whose cards can
                    // still be in more than one place. Only a two-copy deck can do that, so only
                    // Doppelkopf is required to produce it.
                    oneOfTwo += h.least[i][seat] == 1 && std::popcount(h.places[i]) > 1;
                }
            }
        }
        QVERIFY(certain > 20);
        if (Game(game) == Game::Doppelkopf)
            QVERIFY(oneOfTwo > 0);
    }

    // Whole hands played by an engine of their own (tests/data/records/play_hands.py):
    // every card from the seat the record names, every trick's winner, the
    // tricks and points, the voids and the declarer's side as the record has
    // them; after every trick, who holds what against every deal listed.
    void enginePlayedHands_data()
    {
        QTest::addColumn<QString>("file");
        // When true, every card dealt to South is marked before play, once per copy.
        QTest::addColumn<bool>("mine"); // the user's (South's) cards marked
        for (const char *file : {"euchre-spades.hand", "euchre-hearts-alone.hand", "schafkopf-sauspiel.hand",
                                 "schafkopf-wenz.hand", "doppelkopf-normal.hand", "doppelkopf-queen-solo.hand"})
            for (bool mine : {false, true})
                QTest::addRow("%s%s", file, mine ? ", South's cards marked" : "") << QString::fromLatin1(file) << mine;
    }
    void enginePlayedHands()
    {
        QFETCH(QString, file);
        QFETCH(bool, mine);
        const HandFile record = ReadHandFile(file);
        CardTracker tracker;
        tracker.startGame(record.hand(), FullDeck);
        if (mine)
            for (CardId card : record.dealt[South])
                if (tracker.copiesMarked(card) < record.dealt[South].count(card))
                    tracker.apply(card, CardAction::Mark);
        // The QVERIFY calls here return only from this lambda. The caller checks currentTestFailed
        // after each call.
        const auto checkHolders = [&](const QString &where) {
            const Holdings &h = tracker.holdings();
            QVERIFY2(!h.contradiction, qPrintable(where));
            // What each seat really holds now is its dealt cards less every card it has played.
            // The seat for each card comes from the trick's leader, passing over a sitter.
            std::array<QList<CardId>, 4> held = {record.dealt[0], record.dealt[1], record.dealt[2], record.dealt[3]};
            for (const Trick &trick : tracker.analysis().tricks)
                for (int i = 0; i < trick.cards.size(); ++i)
                    held[trick.seatOf(i, 4)].removeOne(trick.cards[i]);
            for (int seat = 0; seat < 4; ++seat)
                for (CardId card : h.certain(seat))
                    QVERIFY2(h.certain(seat).count(card) <= held[seat].count(card),
                             qPrintable(where + ": " + CardCode(card)));
            QList<CardId> marked;
            int unseen = 0;
            for (CardId card : AllCards()) {
                for (int copy = 0; copy < tracker.copiesMarked(card); ++copy)
                    marked.append(card);
                unseen += InDeck(card, tracker.deck()) && card.group != CardGroup::Jokers
                              ? tracker.hand().unplayed(card)
                              : 0;
            }
            // The oracle is asked only when at most 8 cards are unseen beyond those marked.
            if (unseen - marked.size() <= 8) {
                const OracleResult deals = ListDeals(tracker.hand(), marked);
                QVERIFY2(deals.places == h.places && deals.least == h.least,
                         qPrintable(where + ": " + Differences(h, deals)));
            }
        };
        // What a seat surely holds it holds: the cards it has still to play.
        checkHolders(QStringLiteral("before the lead"));
        for (qsizetype i = 0; i < record.plays.size(); ++i) {
            const auto &[seat, card] = record.plays[i];
            // Each card must come from the seat the tracker expects next, and the play must be
            // accepted.
            QCOMPARE(tracker.analysis().toPlay, seat);
            QCOMPARE(tracker.play(card), PlayRefusal::None);
            // After each full trick, three cards for a lone Euchre maker and four otherwise, the
            // holdings are checked again.
            if ((i + 1) % tracker.hand().trickSize() == 0)
                checkHolders(QStringLiteral("after trick %1").arg((i + 1) / tracker.hand().trickSize()));
            // Stops at the first failure, including one raised inside checkHolders, so the play
            // goes no further from a wrong state.
            if (QTest::currentTestFailed())
                return;
        }
        const HandRecord &hand = tracker.hand();
        const HandAnalysis &a = tracker.analysis();
        QVERIFY(a.over);
        QCOMPARE(Winners(a), record.fields.value("Winners"));
        QCOMPARE(PerSeat(hand, a.tricksWon), record.fields.value("Tricks"));
        QCOMPARE(PerSeat(hand, a.pointsTaken), record.fields.value("Points"));
        QCOMPARE(Voids(a), record.fields.value("Voids"));
        QVERIFY(a.revokes.isEmpty());
        // Out at the end: what was never played, the cards aside and a sitter's.
        QList<CardId> never = record.dealt[AsidePlace];
        if (hand.sitter() != NoSeat)
            never += record.dealt[hand.sitter()];
        QCOMPARE(a.trumpsOut, int(std::count_if(never.begin(), never.end(), [&hand](CardId card) {
                     return hand.rules().isTrump(card);
                 })));
        // No card points are left outside the play at the end.
        QCOMPARE(a.pointsOut, 0);
        // The declarer's side, its tricks and points.
        const QStringList side = record.fields.value("Side").split(QLatin1Char(' '));
        QVERIFY(a.teamsKnown);
        // The declarer's side is compared. In a game with no declarer, side 0 is used, which is
        // the side the queens of clubs mark in Doppelkopf.
        const int team = hand.declarer() == NoSeat ? 0 : a.team[hand.declarer()];
        QString members;
        for (int seat = 0; seat < 4; ++seat)
            if (a.team[seat] == team)
                members += QStringLiteral("NESW")[seat];
        // The record's "Side" line gives the side's seat letters, its trick count and, in a points
        // game, its points.
        QCOMPARE(members, side[0]);
        QCOMPARE(QString::number(a.teamTricks[team]), side[1]);
        if (hand.row().pointsTotal > 0) {
            QCOMPARE(QString::number(a.teamPoints[team]), side[2]);
            // In a points game both sides' points add up to the row's total, and the declarer's
            // side wins once it reaches the row's winning mark.
            QCOMPARE(a.teamPoints[0] + a.teamPoints[1], hand.row().pointsTotal);
            QCOMPARE(DeclarerSideWon(hand, a), side[2].toInt() >= hand.row().pointsToWin);
        } else {
            // In a game with no point total, the declarer's side wins with three or more tricks.
            QCOMPARE(DeclarerSideWon(hand, a), side[1].toInt() >= 3);
        }
    }
};

QTEST_GUILESS_MAIN(TestGames)
#include "tst_games.moc"
