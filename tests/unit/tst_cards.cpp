#include "model/cardmodel.h"

#include <QSet>
#include <QtTest>

class TestCards : public QObject {
    Q_OBJECT

private slots:
    void codesAreTheFixedFiftyFour()
    {
        QSet<QString> codes;
        for (CardGroup group : AllCardGroups)
            for (int i = 0; i < GroupSize(group); ++i)
                codes.insert(CardCode(group, i));
        QCOMPARE(codes.size(), 54);
        QCOMPARE(CardCode(CardGroup::Diamonds, 12), QStringLiteral("AD"));
        QCOMPARE(CardCode(CardGroup::Diamonds, 0), QStringLiteral("2D"));
        QCOMPARE(CardCode(CardGroup::Clubs, 8), QStringLiteral("TC"));
        QCOMPARE(CardCode(CardGroup::Spades, 10), QStringLiteral("QS"));
        QCOMPARE(CardCode(CardGroup::Jokers, 0), QStringLiteral("BJ"));
        QCOMPARE(CardCode(CardGroup::Jokers, 1), QStringLiteral("SJ"));
    }

    void tagsHoldCodeAndState()
    {
        const QString tag = MakeCardTag(QStringLiteral("AD"), CardState::Normal);
        QCOMPARE(tag, QStringLiteral("AD 1"));
        QCOMPARE(TagCode(tag), QStringLiteral("AD"));
        QCOMPARE(TagState(tag), QLatin1Char('1'));
        QCOMPARE(MakeCardTag(QStringLiteral("TC"), CardState::Cleared), QStringLiteral("TC 2"));
        QCOMPARE(MakeCardTag(QStringLiteral("BJ"), CardState::Marked), QStringLiteral("BJ 0"));
    }

    void releaseTransitions_data()
    {
        QTest::addColumn<QChar>("before");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("after"); // -1: unchanged
        QTest::newRow("marked, left") << QChar('0') << int(Qt::LeftButton) << 2;
        QTest::newRow("marked, right") << QChar('0') << int(Qt::RightButton) << 1;
        QTest::newRow("marked, middle") << QChar('0') << int(Qt::MiddleButton) << -1;
        QTest::newRow("normal, left") << QChar('1') << int(Qt::LeftButton) << 2;
        QTest::newRow("normal, right") << QChar('1') << int(Qt::RightButton) << 0;
        QTest::newRow("normal, middle") << QChar('1') << int(Qt::MiddleButton) << -1;
        QTest::newRow("cleared, left") << QChar('2') << int(Qt::LeftButton) << 1;
        QTest::newRow("cleared, right") << QChar('2') << int(Qt::RightButton) << 0;
        QTest::newRow("cleared, back") << QChar('2') << int(Qt::BackButton) << -1;
    }
    void releaseTransitions()
    {
        QFETCH(QChar, before);
        QFETCH(int, button);
        QFETCH(int, after);
        const std::optional<CardState> next = StateAfterRelease(before, Qt::MouseButton(button));
        QCOMPARE(next ? int(*next) : -1, after);
    }
};

QTEST_APPLESS_MAIN(TestCards)
#include "tst_cards.moc"
