/*
 * Checks the card model and the tracker of card states. It covers the fixed 54 codes and their
 * names, what a click does to a card's state, per-card and per-group changes with their
 * cardChanged signals, the undo history and its limit, counts of cards left, smaller decks, and
 * typed codes read whole or key by key. Rank 0 is the two, 8 the ten (code T), 10 the queen and 12
 * the ace; among jokers, 0 is the big one and 1 the small. Each test builds its own CardTracker,
 * so no state carries from one test to the next. Spies are made after any setup changes, so only
 * the changes under test are recorded.
 */
#include "model/cards/cardentry.h"
#include "model/hand/cardtracker.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

// Declaring CardId as a metatype lets a QVariant hold it, so spy arguments can be read back with
// value<CardId>().
Q_DECLARE_METATYPE(CardId)

class TestCards : public QObject {
    Q_OBJECT

    using Change = QPair<QString, CardState>;
    // Turns each recorded cardChanged into a (code, state) pair in emission order, so a test can
    // compare the whole sequence at once. Argument 0 is the card and argument 1 its new state.
    static QList<Change> changes(const QSignalSpy &spy)
    {
        QList<Change> out;
        for (const QList<QVariant> &args : spy)
            out.append({CardCode(args.at(0).value<CardId>()), args.at(1).value<CardState>()});
        return out;
    }

private slots:
    void codesAreTheFixedFiftyFour()
    {
        QSet<QString> codes;
        for (CardId card : AllCards())
            codes.insert(CardCode(card));
        // Building a set of codes over AllCards proves that all 54 are distinct.
        QCOMPARE(codes.size(), DeckSize);
        QCOMPARE(CardCode({CardGroup::Diamonds, 12}), QStringLiteral("AD"));
        QCOMPARE(CardCode({CardGroup::Diamonds, 0}), QStringLiteral("2D"));
        QCOMPARE(CardCode({CardGroup::Clubs, 8}), QStringLiteral("TC"));
        QCOMPARE(CardCode({CardGroup::Spades, 10}), QStringLiteral("QS"));
        QCOMPARE(CardCode({CardGroup::Jokers, 0}), QStringLiteral("BJ"));
        QCOMPARE(CardCode({CardGroup::Jokers, 1}), QStringLiteral("SJ"));
        QCOMPARE(CardDisplayName({CardGroup::Spades, 10}), QStringLiteral("Queen of Spades"));
        QCOMPARE(CardDisplayName({CardGroup::Jokers, 1}), QStringLiteral("Small Joker"));
    }

    void clickTransitions_data()
    {
        QTest::addColumn<CardState>("before");
        QTest::addColumn<CardAction>("action");
        QTest::addColumn<CardState>("after");
        // Mark toggles between normal and marked, and Clear between normal and cleared. Acting on
        // a card in the other special state moves it straight into the action's own state.
        QTest::newRow("marked, clear") << CardState::Marked << CardAction::Clear << CardState::Cleared;
        QTest::newRow("marked, mark") << CardState::Marked << CardAction::Mark << CardState::Normal;
        QTest::newRow("normal, clear") << CardState::Normal << CardAction::Clear << CardState::Cleared;
        QTest::newRow("normal, mark") << CardState::Normal << CardAction::Mark << CardState::Marked;
        QTest::newRow("cleared, clear") << CardState::Cleared << CardAction::Clear << CardState::Normal;
        QTest::newRow("cleared, mark") << CardState::Cleared << CardAction::Mark << CardState::Marked;
    }
    void clickTransitions()
    {
        QFETCH(CardState, before);
        QFETCH(CardAction, action);
        QFETCH(CardState, after);
        // StateAfter is the bare rule; tracker.apply must agree with it and emit exactly one
        // change.
        QCOMPARE(StateAfter(before, action), after);

        CardTracker tracker;
        const CardId queen{CardGroup::Spades, 10};
        tracker.setState(queen, before);
        QSignalSpy spy(&tracker, &CardTracker::cardChanged);
        tracker.apply(queen, action);
        QCOMPARE(tracker.state(queen), after);
        QCOMPARE(changes(spy), QList<Change>{Change("QS", after)});
    }

    void everyCardStartsInPlayAndChangesAlone()
    {
        CardTracker tracker;
        for (CardId card : AllCards())
            QCOMPARE(tracker.state(card), CardState::Normal);
        QSignalSpy spy(&tracker, &CardTracker::cardChanged);
        tracker.setState({CardGroup::Jokers, 0}, CardState::Marked);
        // Setting a state a card already has emits nothing, so only one change is recorded.
        tracker.setState({CardGroup::Jokers, 0}, CardState::Marked); // no change, no signal
        for (CardId card : AllCards())
            QCOMPARE(tracker.state(card),
                     (card == CardId{CardGroup::Jokers, 0} ? CardState::Marked : CardState::Normal));
        QCOMPARE(changes(spy), QList<Change>{Change("BJ", CardState::Marked)});
    }

    void groupCommandsChangeTheirGroupsCardByCard()
    {
        CardTracker tracker;
        tracker.setState({CardGroup::Hearts, 3}, CardState::Cleared);
        tracker.setState({CardGroup::Clubs, 3}, CardState::Marked);
        QSignalSpy spy(&tracker, &CardTracker::cardChanged);
        tracker.setGroupsState({CardGroup::Hearts}, CardState::Cleared, QStringLiteral("Clear Hearts"));
        // Rank 3 is the five, and the five of hearts was already cleared, so 13 − 1 = 12 changes.
        // The marked five of clubs lies outside the group and stays as it was.
        QCOMPARE(spy.count(), 12); // the five of hearts was cleared already
        for (int rank = 0; rank < 13; ++rank) {
            QCOMPARE(tracker.state({CardGroup::Hearts, rank}), CardState::Cleared);
            QCOMPARE(tracker.state({CardGroup::Diamonds, rank}), CardState::Normal);
        }
        QCOMPARE(tracker.state({CardGroup::Clubs, 3}), CardState::Marked);

        spy.clear();
        tracker.setGroupsState({CardGroup::Jokers}, CardState::Marked, QStringLiteral("Mark Jokers"));
        // Group changes go card by card, big joker first.
        QCOMPARE(changes(spy), (QList<Change>{Change("BJ", CardState::Marked), Change("SJ", CardState::Marked)}));
    }

    // Each kind of step is one step of the history; undo and redo walk it back
    // and forth card by card, and a new change drops what could be redone.
    void historyTakesStepsBackAndForth()
    {
        CardTracker tracker;
        QUndoStack &history = tracker.history();
        const CardId queen{CardGroup::Spades, 10};
        tracker.apply(queen, CardAction::Clear);
        // Clearing an already cleared card puts it back in play, and that is a separate entry in
        // history.
        tracker.apply(queen, CardAction::Clear); // back in play: a step of its own
        tracker.apply(queen, CardAction::Mark);
        tracker.setGroupsState({CardGroup::Spades, CardGroup::Jokers}, CardState::Cleared, QStringLiteral("Clear All"));
        QCOMPARE(history.count(), 4);
        QCOMPARE(history.undoText(), QStringLiteral("Clear All"));
        QCOMPARE(tracker.cardsLeft(CardGroup::Spades), 0);

        QSignalSpy spy(&tracker, &CardTracker::cardChanged);
        history.undo();
        // Undoing the group step emits a change for every card it touched, whatever state each
        // held before. The queen goes back to Marked, from the third step.
        QCOMPARE(spy.count(), 15); // thirteen spades and two jokers
        QCOMPARE(tracker.state(queen), CardState::Marked);
        QCOMPARE(tracker.state({CardGroup::Spades, 0}), CardState::Normal);
        QCOMPARE(tracker.state({CardGroup::Jokers, 1}), CardState::Normal);
        // A single-card step is labelled with the card's display name, and a group step with the
        // text it was given.
        QCOMPARE(history.undoText(), QStringLiteral("Queen of Spades"));
        QCOMPARE(history.redoText(), QStringLiteral("Clear All"));
        history.undo();
        history.undo();
        // Two more undos leave only the first Clear, so the queen is cleared; one redo repeats the
        // second Clear, which puts it back in play.
        QCOMPARE(tracker.state(queen), CardState::Cleared);
        history.redo();
        QCOMPARE(tracker.state(queen), CardState::Normal);

        // A new change drops the steps that could have been redone.
        tracker.apply({CardGroup::Hearts, 0}, CardAction::Clear);
        QVERIFY(!history.canRedo());
        // Two steps were still done when the new change came in, so 2 + 1 = 3.
        QCOMPARE(history.count(), 3);
        while (history.canUndo())
            history.undo();
        for (CardId card : AllCards())
            QCOMPARE(tracker.state(card), CardState::Normal);
    }

    void stepsThatChangeNothingAreNoSteps()
    {
        CardTracker tracker;
        tracker.setState({CardGroup::Clubs, 2}, CardState::Normal);
        // A group command that changes no card pushes no step, just as setState with the same
        // state pushes none.
        tracker.setGroupsState({CardGroup::Diamonds}, CardState::Normal, QStringLiteral("Reset Diamonds"));
        QCOMPARE(tracker.history().count(), 0);
        tracker.setState({CardGroup::Diamonds, 4}, CardState::Marked);
        tracker.setGroupsState({CardGroup::Diamonds}, CardState::Normal, QStringLiteral("Reset Diamonds"));
        // The second reset changes only the six of diamonds (rank 4), so it counts as a step.
        QCOMPARE(tracker.history().count(), 2);
        tracker.history().undo();
        QCOMPARE(tracker.state({CardGroup::Diamonds, 4}), CardState::Marked);
    }

    void historyKeepsTheLatestThousandSteps()
    {
        CardTracker tracker;
        const CardId ace{CardGroup::Hearts, 12};
        for (int i = 0; i < CardTracker::HistoryLimit + 5; ++i)
            tracker.apply(ace, CardAction::Clear);
        QCOMPARE(CardTracker::HistoryLimit, 1000);
        QCOMPARE(tracker.history().count(), 1000);
        // 1005 toggles leave it cleared; undoing all that is kept brings back the state before the 1000th-last.
        while (tracker.history().canUndo())
            tracker.history().undo();
        // The oldest 5 of the 1005 steps are dropped. Undoing the 1000 that remain leaves those 5
        // toggles from Normal, an odd number, so the ace is cleared.
        QCOMPARE(tracker.state(ace), CardState::Cleared);
    }

    void cardsLeftCountAllButTheCleared()
    {
        CardTracker tracker;
        QCOMPARE(tracker.cardsLeft(CardGroup::Spades), 13);
        QCOMPARE(tracker.cardsLeft(CardGroup::Jokers), 2);
        tracker.apply({CardGroup::Spades, 10}, CardAction::Clear);
        // Only Cleared counts as gone; a marked card still counts among the cards left.
        tracker.apply({CardGroup::Spades, 11}, CardAction::Mark); // marked is still in play
        tracker.apply({CardGroup::Jokers, 1}, CardAction::Clear);
        QCOMPARE(tracker.cardsLeft(CardGroup::Spades), 12);
        QCOMPARE(tracker.cardsLeft(CardGroup::Hearts), 13);
        QCOMPARE(tracker.cardsLeft(CardGroup::Jokers), 1);
        // The last step cleared the small joker, so undoing it brings the joker count back to 2.
        tracker.history().undo();
        QCOMPARE(tracker.cardsLeft(CardGroup::Jokers), 2);
    }

    // A smaller deck: only its cards take part, in group commands, counts and clicks.
    void decksActOnTheirOwnCards_data()
    {
        QTest::addColumn<int>("deck");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("lowest"); // the lowest spade the deck holds
        QTest::newRow("54") << 54 << 54 << "2S";
        QTest::newRow("52") << 52 << 52 << "2S";
        // Lowest spades: the 32-card deck starts at the seven and the 24-card deck at the nine.
        // Only the 54-card deck holds jokers.
        QTest::newRow("32") << 32 << 32 << "7S";
        QTest::newRow("24") << 24 << 24 << "9S";
    }
    void decksActOnTheirOwnCards()
    {
        QFETCH(int, deck);
        QFETCH(int, cards);
        QFETCH(QString, lowest);
        CardTracker tracker;
        tracker.apply({CardGroup::Hearts, 12}, CardAction::Clear);
        QSignalSpy reset(&tracker, &CardTracker::cardChanged);
        tracker.setDeck(deck);
        QCOMPARE(tracker.deck(), deck);
        // Changing the deck put the one cleared card back in play, emitting a single change, and
        // left nothing to undo.
        QCOMPARE(reset.count(), 1); // the ace of hearts back in play
        QVERIFY(!tracker.history().canUndo());

        int held = 0;
        QString first;
        for (CardId card : AllCards()) {
            held += InDeck(card, deck);
            // The first card in AllCards order that the deck holds is expected to be its lowest
            // spade.
            if (first.isEmpty() && InDeck(card, deck))
                first = CardCode(card);
        }
        QCOMPARE(held, cards);
        QCOMPARE(first, lowest);

        tracker.setGroupsState({AllCardGroups.begin(), AllCardGroups.end()}, CardState::Cleared,
                               QStringLiteral("Clear All"));
        // Cards outside the deck stay Normal, because a group command touches only the cards the
        // deck holds.
        for (CardId card : AllCards())
            QCOMPARE(tracker.state(card), InDeck(card, deck) ? CardState::Cleared : CardState::Normal);
        // After the undo no card is cleared, so the spade count equals the ranks in the deck.
        tracker.history().undo();
        tracker.apply({CardGroup::Spades, 0}, CardAction::Mark); // the two: only in the full decks
        tracker.apply({CardGroup::Jokers, 0}, CardAction::Clear);
        QCOMPARE(tracker.state({CardGroup::Spades, 0}), deck >= 52 ? CardState::Marked : CardState::Normal);
        QCOMPARE(tracker.cardsLeft(CardGroup::Spades), RanksInDeck(deck));
        QCOMPARE(tracker.cardsLeft(CardGroup::Jokers), deck == 54 ? 1 : 0);
        // Only the steps that changed a card are in history: 2 for 54 cards (the two of spades and
        // the big joker), 1 for 52, and 0 for 32 or 24.
        QCOMPARE(tracker.history().index(), (deck >= 52) + (deck == 54)); // no step for a card out of the game
    }

    void typedCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("card"); // its code; empty: none
        // Reading ignores case and takes ten as "10" or "T". The rank must come first, and only BJ
        // and SJ name jokers.
        QTest::newRow("queen of spades") << "QS"
                                         << "QS";
        QTest::newRow("lower case") << "qs"
                                    << "QS";
        QTest::newRow("ten as 10") << "10h"
                                   << "TH";
        QTest::newRow("ten as T") << "td"
                                  << "TD";
        QTest::newRow("ace") << "AC"
                             << "AC";
        QTest::newRow("two") << "2d"
                             << "2D";
        QTest::newRow("big joker") << "bj"
                                   << "BJ";
        QTest::newRow("small joker") << "SJ"
                                     << "SJ";
        QTest::newRow("one") << "1S"
                             << "";
        QTest::newRow("eleven") << "11"
                                << "";
        QTest::newRow("jack alone") << "J"
                                    << "";
        QTest::newRow("no suit") << "QX"
                                 << "";
        QTest::newRow("rank after suit") << "SQ"
                                         << "";
        // "JH" is read as the jack of hearts, since J followed by a suit is a rank.
        QTest::newRow("joker of hearts") << "JH"
                                         << "JH"; // the jack
        QTest::newRow("red joker") << "RJ"
                                   << "";
        QTest::newRow("too long") << "QSS"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void typedCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, card);
        const std::optional<CardId> parsed = CardFromCode(typed);
        QCOMPARE(parsed ? CardCode(*parsed) : QString(), card);

        // Typed key by key, the code acts on its last key and leaves nothing pending.
        CardCodeEntry entry;
        std::optional<CardId> typedCard;
        for (QChar key : typed)
            if (const std::optional<CardId> done = entry.type(key))
                typedCard = done;
        // For every code the whole-string reader accepts, typing its keys one by one must give the
        // same card on the last key and leave nothing pending.
        if (!card.isEmpty() && typed.size() <= 3) {
            QCOMPARE(typedCard ? CardCode(*typedCard) : QString(), card);
            QVERIFY(entry.pending().isEmpty());
        }
    }

    void halfTypedCodesWaitAndWrongOnesGo()
    {
        CardCodeEntry entry;
        // "1" and then "10" wait for more. A key that cannot continue, like "x", drops all that is
        // pending instead of keeping it.
        QVERIFY(!entry.type(u'1'));
        QCOMPARE(entry.pending(), QStringLiteral("1"));
        QVERIFY(!entry.type(u'0'));
        QCOMPARE(entry.pending(), QStringLiteral("10"));
        QVERIFY(!entry.type(u'x'));
        QCOMPARE(entry.pending(), QString());
        // "b" could still start BJ, so it waits.
        QVERIFY(!entry.type(u'b'));
        QCOMPARE(entry.pending(), QStringLiteral("b"));
        entry.clear();
        QCOMPARE(entry.pending(), QString());
        // "s" alone gives no card because it could be the start of SJ; the following J completes
        // the small joker.
        QCOMPARE(entry.type(u's'), std::nullopt);
        QCOMPARE(CardCode(*entry.type(u'J')), QStringLiteral("SJ"));
    }
};

QTEST_GUILESS_MAIN(TestCards)
#include "tst_cards.moc"
