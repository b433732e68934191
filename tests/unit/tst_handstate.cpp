// The hand's state file: what it keeps comes back exactly, and a file that is
// not whole and right is set aside, never half-read.
#include "model/cards/cardentry.h"
#include "model/hand/cardtracker.h"
#include "model/hand/handstate.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Turns a two-letter code such as "AS" into a card; the optional is dereferenced without a check,
// so callers pass only codes CardFromCode knows.
CardId Card(const char *code)
{
    return *CardFromCode(QString::fromLatin1(code));
}

// A Bridge hand under way: a contract, five plays, two cards of the user's.
CardTracker &BridgeUnderWay(CardTracker &cards)
{
    // South is the user's seat, the contract is three no-trumps by South, and West, on declarer's
    // left, makes the opening lead.
    HandRecord hand = NewHandRecord(Game::Bridge, South);
    hand.contract = ParseContract(u"3NT S");
    hand.firstLeader = West;
    cards.startGame(hand, FullDeck);
    // AS and KS are marked as the user's own cards, so the file must carry marks as well as plays.
    cards.apply(Card("AS"), CardAction::Mark);
    cards.apply(Card("KS"), CardAction::Mark);
    // West leads 2H and North, East and South follow with 3H, 4H and 5H, one whole trick; 6C opens
    // the second, so the saved hand stops mid-trick.
    for (const char *code : {"2H", "3H", "4H", "5H", "6C"})
        cards.play(Card(code));
    // Dummy (North) shown after the opening lead.
    HandRecord shown = cards.hand();
    // Dummy's thirteen as dealt, so 3H, which North already played to the first trick, is among
    // them; several damage rows edit this list by its quoted codes.
    for (const char *code : {"QS", "3H", "JS", "TS", "9S", "AH", "KH", "QH", "JH", "TH", "9H", "8H", "7H"})
        shown.dummyCards.append(Card(code));
    cards.changeHand(shown, QStringLiteral("Dummy"));
    // Returns the same tracker, so a caller can build the hand and take its state in one
    // expression, as the damage rows do.
    return cards;
}

// Replaces every occurrence of from, not only the first; when from is absent the copy comes back
// unchanged, so each damage row depends on HandStateToJson's exact spelling and spacing, such as
// "\"version\": 2".
QByteArray Edited(const QByteArray &json, const QByteArray &from, const QByteArray &to)
{
    QByteArray edited = json;
    return edited.replace(from, to);
}

} // namespace

// Each run writes under a fresh temporary folder whose state subfolder is never made beforehand,
// so the first save, in roundTrip, succeeding shows that SaveHandState creates missing parent
// folders.
class TestHandState : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("state/hand.json")); }

private slots:
    // Runs after every test function and after each of its data rows, so each row starts with
    // neither the state file nor a set-aside copy present.
    void cleanup()
    {
        QFile::remove(path());
        QFile::remove(path() + QStringLiteral(".damaged"));
    }

    // Through the file and back into a tracker: the same cards, plays, tricks and table.
    void roundTrip_data()
    {
        // The game is stored as an int and cast back to Game in roundTrip.
        QTest::addColumn<int>("game");
        QTest::addRow("Free") << int(Game::Free);
        QTest::addRow("Bridge") << int(Game::Bridge);
        QTest::addRow("Skat") << int(Game::Skat);
    }
    void roundTrip()
    {
        QFETCH(int, game);
        CardTracker cards;
        if (Game(game) == Game::Bridge) {
            BridgeUnderWay(cards);
        } else if (Game(game) == Game::Skat) {
            // The user sits Middlehand, Rearhand declares Diamonds, both skat cards are entered,
            // and four cards are played, one whole trick of three and one more.
            cards.startGame(NewHandRecord(Game::Skat, Middlehand), FullDeck);
            HandRecord hand = cards.hand();
            hand.skatGame = SkatGame::Diamonds;
            hand.skatDeclarer = Rearhand;
            hand.skat = {Card("7C"), Card("JD")};
            cards.changeHand(hand, QStringLiteral("Skat"));
            for (const char *code : {"AD", "TD", "KD", "QC"})
                cards.play(Card(code));
        } else {
            // Free play on a 24-card deck with no seat and no plays: only the card states, 9H
            // cleared and AC marked, have to survive.
            cards.startGame(NewHandRecord(Game::Free, NoSeat), 24);
            cards.apply(Card("9H"), CardAction::Clear);
            cards.apply(Card("AC"), CardAction::Mark);
        }
        // Comparing the loaded state with the snapshot checks the file alone; restoring into a new
        // tracker then checks the tracker side.
        const HandState saved = CurrentHandState(cards);
        QVERIFY(SaveHandState(path(), saved));
        const std::optional<HandState> loaded = LoadHandState(path());
        QVERIFY(loaded);
        QCOMPARE(*loaded, saved);

        // The fresh tracker must match in deck, record, every card's state, tricks won and the
        // seat to play, and its history holds no entries.
        CardTracker restored;
        RestoreHandState(restored, *loaded);
        QCOMPARE(restored.deck(), cards.deck());
        QCOMPARE(restored.hand(), cards.hand());
        // AllCards covers every card, including those outside a smaller deck, so the states of
        // absent cards must match too.
        for (CardId card : AllCards())
            QCOMPARE(restored.state(card), cards.state(card));
        QCOMPARE(restored.analysis().tricksWon, cards.analysis().tricksWon);
        QCOMPARE(restored.analysis().toPlay, cards.analysis().toPlay);
        QCOMPARE(restored.history().count(), 0);
    }

    // Each kind of damage: nothing is taken, the file is set aside, and the next read finds none.
    void damagedFilesAreSetAside_data()
    {
        CardTracker cards;
        // A real Bridge save is the base that most rows below damage in a single place each.
        const QByteArray good = HandStateToJson(CurrentHandState(BridgeUnderWay(cards)));
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not json \xff");
        // Half of a valid file, cut off mid-document.
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QTest::newRow("a list") << QByteArray("[1, 2, 3]");
        // Only the format name the file carries changes; the rest stays valid.
        QTest::newRow("another format") << Edited(good, "orvane-hand", "other-thing");
        // The valid file says version 2, so a higher number must be refused.
        QTest::newRow("a later version") << Edited(good, "\"version\": 2", "\"version\": 3");
        QTest::newRow("version as text") << Edited(good, "\"version\": 2", "\"version\": \"2\"");
        // Deleting "QS", leaves dummy with twelve of its thirteen cards.
        QTest::newRow("dummy of twelve cards") << Edited(good, "\"QS\",", "");
        // dummy becomes a number and its list moves under an unknown key "x", so the JSON stays
        // well formed.
        QTest::newRow("dummy not a list") << Edited(good, "\"dummy\": [", "\"dummy\": 1, \"x\": [");
        // 40 is not a deck the reader accepts; 54 is a deck size, but not for a Bridge hand.
        QTest::newRow("deck of 40") << Edited(good, "\"deck\": 52", "\"deck\": 40");
        QTest::newRow("deck of the wrong game") << Edited(good, "\"deck\": 52", "\"deck\": 54");
        QTest::newRow("no card") << Edited(good, "\"AS\"", "\"ZZ\"");
        // KS becomes AS, so AS stands twice among the marked cards.
        QTest::newRow("a card twice") << Edited(good, "\"KS\"", "\"AS\"");
        // 2H was played, so turning the marked KS into 2H makes one card both cleared and marked.
        QTest::newRow("cleared and marked") << Edited(good, "\"KS\"", "\"2H\"");
        // 7C becomes the first play while its card state is left as it was, so a played card is
        // not shown cleared.
        QTest::newRow("played, not cleared") << Edited(good, "\"plays\": [", "\"plays\": [ \"7C\",");
        QTest::newRow("no game") << Edited(good, "\"Bridge\"", "\"Poker\"");
        QTest::newRow("no seat") << Edited(good, "\"South\"", "\"Forehand\"");
        QTest::newRow("no contract") << Edited(good, "\"3NT S\"", "\"9NT S\"");
        // 100 KiB of spaces, a file too large to be taken.
        QTest::newRow("too large") << QByteArray(100 * 1024, ' ');
    }
    void damagedFilesAreSetAside()
    {
        QFETCH(QByteArray, content);
        // The state folder may not exist yet, and the damaged file has to sit exactly where
        // LoadHandState looks.
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // A refused file is moved away: the original path is gone and the .damaged copy holds the
        // same bytes.
        QVERIFY(!LoadHandState(path()));
        QVERIFY(!QFile::exists(path()));
        QFile aside(path() + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
        // The second load finds no file at all instead of the same damage again.
        QVERIFY(!LoadHandState(path())); // a clean start after it
    }

    // A file of the first version, before dummy's cards, is still read.
    void firstVersionIsRead()
    {
        CardTracker cards;
        HandState state = CurrentHandState(BridgeUnderWay(cards));
        QByteArray json = HandStateToJson(state);
        // Cuts from the "dummy" key through its closing bracket and the comma after it: with the
        // key at 200 and ']' at 260, 62 bytes go, positions 200 to 261.
        const qsizetype dummyAt = json.indexOf("\"dummy\"");
        json.remove(dummyAt, json.indexOf(']', dummyAt) + 2 - dummyAt);
        // With version 1 and no dummy list the reader must still succeed; the expected state is
        // the saved one with dummy's cards emptied.
        json.replace("\"version\": 2", "\"version\": 1");
        QString why;
        const std::optional<HandState> read = HandStateFromJson(json, &why);
        // On failure the message gives the reader's reason, then the edited JSON.
        QVERIFY2(read, qPrintable(why + "\n" + json));
        state.hand.dummyCards.clear();
        QCOMPARE(*read, state);
    }

    // The fuzzer starts from whole hands: its seeds are states the reader takes.
    void fuzzSeedsAreHands()
    {
        // Seeds lie under the source tree named by the environment; an empty seed folder fails,
        // and every seed must parse, its name in any failure.
        const QDir seeds(qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/tests/fuzz/corpus/handstate"));
        const QStringList files = seeds.entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile file(seeds.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QString why;
            QVERIFY2(HandStateFromJson(file.readAll(), &why), qPrintable(name + QStringLiteral(": ") + why));
        }
    }

    // A missing file means no saved hand, and nothing is set aside.
    void noFileIsNoHand()
    {
        QVERIFY(!LoadHandState(path()));
        QVERIFY(!QFile::exists(path() + QStringLiteral(".damaged")));
    }

    void unwritableFolderFailsSafely()
    {
        // No folder can be created under /proc, so the save must report failure.
        QVERIFY(!SaveHandState(QStringLiteral("/proc/no-such/hand.json"), HandState{}));
    }

    void stateFolder_data()
    {
        // XDG_STATE_HOME counts only when absolute; a relative or empty value falls back to
        // ~/.local/state, with the program's folder and hand.json appended.
        QTest::addColumn<QString>("stateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_STATE_HOME") << "/tmp/st" << "/tmp/st/Orvane/hand.json";
        QTest::newRow("relative: ignored") << "st" << QDir::homePath() + "/.local/state/Orvane/hand.json";
        QTest::newRow("unset") << "" << QDir::homePath() + "/.local/state/Orvane/hand.json";
    }
    void stateFolder()
    {
        QFETCH(QString, stateHome);
        QFETCH(QString, expected);
        // The old value is put back afterwards, so later tests see the environment as it was.
        const QByteArray before = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", stateHome.toUtf8());
        QCOMPARE(HandStatePath(), expected);
        qputenv("XDG_STATE_HOME", before);
    }

    // Changes are written about a second after the first of them, all at once;
    // no change, no write.
    void keeperWritesOnceAfterChanges()
    {
        CardTracker cards;
        cards.startGame(NewHandRecord(Game::Hearts, South), FullDeck);
        HandKeeper keeper(cards, path());
        // The game was started before the keeper existed, so the keeper has seen no change and
        // nothing is pending.
        QVERIFY(!keeper.pending()); // no change, no write coming
        QVERIFY(!QFile::exists(path()));
        cards.play(Card("2C"));
        cards.play(Card("3C"));
        // Two plays leave one pending write, still not on disk right after the plays.
        QVERIFY(keeper.pending());
        QVERIFY(!QFile::exists(path())); // off the click path
        // QTRY polls while running the event loop for up to five seconds, so the keeper's delayed
        // write can fire.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path()), 5000);
        QVERIFY(!keeper.pending());
        const std::optional<HandState> state = LoadHandState(path());
        QVERIFY(state);
        QCOMPARE(state->hand.plays, (QList<CardId>{Card("2C"), Card("3C")}));
        // A timed write records the hand as not closed normally; saveNow(true) writes at once with
        // the flag set and leaves nothing pending.
        QVERIFY(!state->closedNormally);

        QVERIFY(keeper.saveNow(true));
        QVERIFY(LoadHandState(path())->closedNormally);
        QVERIFY(!keeper.pending()); // written: nothing more to come without a change
    }
};

QTEST_GUILESS_MAIN(TestHandState)
#include "tst_handstate.moc"
