#include "model/cardtracker.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(CardId)

class TestCards : public QObject {
    Q_OBJECT

    using Change = QPair<QString, CardState>;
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
        tracker.setState({CardGroup::Jokers, 0}, CardState::Marked); // no change, no signal
        for (CardId card : AllCards())
            QCOMPARE(tracker.state(card),
                     (card == CardId{CardGroup::Jokers, 0} ? CardState::Marked : CardState::Normal));
        QCOMPARE(changes(spy), QList<Change>{Change("BJ", CardState::Marked)});
    }

    void groupCommandsChangeOneGroupCardByCard()
    {
        CardTracker tracker;
        tracker.setState({CardGroup::Hearts, 3}, CardState::Cleared);
        tracker.setState({CardGroup::Clubs, 3}, CardState::Marked);
        QSignalSpy spy(&tracker, &CardTracker::cardChanged);
        tracker.setGroupState(CardGroup::Hearts, CardState::Cleared);
        QCOMPARE(spy.count(), 12); // the five of hearts was cleared already
        for (int rank = 0; rank < 13; ++rank) {
            QCOMPARE(tracker.state({CardGroup::Hearts, rank}), CardState::Cleared);
            QCOMPARE(tracker.state({CardGroup::Diamonds, rank}), CardState::Normal);
        }
        QCOMPARE(tracker.state({CardGroup::Clubs, 3}), CardState::Marked);

        spy.clear();
        tracker.setGroupState(CardGroup::Jokers, CardState::Marked);
        QCOMPARE(changes(spy), (QList<Change>{Change("BJ", CardState::Marked), Change("SJ", CardState::Marked)}));
    }
};

QTEST_GUILESS_MAIN(TestCards)
#include "tst_cards.moc"
