#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "ui/stripwindow.h"
#include "ui/cardimage.h"
#include "ui/deckview.h"
#include "ui/picturesets.h"
#include "platform/soundeffects.h"

#include <QtTest>

class TestCardClicks : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    StripWindow *m_window = nullptr;

    void release(CardGroup group, int index, Qt::MouseButton button, Qt::KeyboardModifiers keys = {})
    {
        CardImage *card = m_window->deck().card(group, index);
        QTest::mousePress(card, button, keys, QPoint(3, 3));
        QTest::mouseRelease(card, button, keys, QPoint(card->width() - 2, 2));
    }
    QString tag(CardGroup group, int index) { return m_window->deck().card(group, index)->tag(); }

private slots:
    void initTestCase()
    {
        StartFromFirstRun();
        SetWavePlayer(&m_player);
        Application::instance().StartApplication();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void init()
    {
        m_player.plays.clear();
        Settings().SoundOnOff = 1;
        for (CardGroup group : AllCardGroups)
            for (int i = 0; i < GroupSize(group); ++i)
                m_window->deck().ApplyCardState(group, i, CardState::Normal);
    }

    void everyCardFollowsTheTable_data()
    {
        QTest::addColumn<int>("groupNumber");
        for (CardGroup group : AllCardGroups)
            QTest::newRow(qPrintable(GroupName(group))) << int(group);
    }
    void everyCardFollowsTheTable()
    {
        QFETCH(int, groupNumber);
        const auto group = CardGroup(groupNumber);
        for (int i = 0; i < GroupSize(group); ++i) {
            const QString code = CardCode(group, i);
            const QList<QPair<Qt::MouseButton, QString>> steps{
                {Qt::LeftButton, "2"},  {Qt::LeftButton, "1"},   // clear, restore
                {Qt::RightButton, "0"}, {Qt::RightButton, "1"},  // mark, restore
                {Qt::RightButton, "0"}, {Qt::LeftButton, "2"},   // left on marked clears
                {Qt::RightButton, "0"}, {Qt::MiddleButton, "0"}, // right on cleared marks; middle changes nothing
            };
            for (const auto &[button, state] : steps) {
                release(group, i, button);
                QCOMPARE(tag(group, i), code + QLatin1Char(' ') + state);
            }
            const CardImage *card = m_window->deck().card(group, i);
            QCOMPARE(card->picture().cacheKey(), CardPicture(0, code).cacheKey());
        }
        QCOMPARE(m_player.plays.size(), 8 * GroupSize(group));
        QVERIFY(m_player.plays.first().path.endsWith(QStringLiteral("card.wav")));
    }

    void pressAloneChangesNothing()
    {
        CardImage *card = m_window->deck().card(CardGroup::Hearts, 11);
        QTest::mousePress(card, Qt::LeftButton);
        QCOMPARE(card->tag(), QStringLiteral("KH 1"));
        QVERIFY(m_player.plays.isEmpty());
        QTest::mouseRelease(card, Qt::LeftButton);
        QCOMPARE(card->tag(), QStringLiteral("KH 2"));
    }

    void shiftKeysAreIgnoredAndClearedCellsStillReact()
    {
        release(CardGroup::Jokers, 1, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(tag(CardGroup::Jokers, 1), QStringLiteral("SJ 2"));
        QVERIFY(m_window->deck().card(CardGroup::Jokers, 1)->picture().isNull());
        release(CardGroup::Jokers, 1, Qt::RightButton, Qt::AltModifier);
        QCOMPARE(tag(CardGroup::Jokers, 1), QStringLiteral("SJ 0"));
    }

    void silentWithSoundsOff()
    {
        Settings().SoundOnOff = 0;
        release(CardGroup::Spades, 10, Qt::RightButton);
        QCOMPARE(tag(CardGroup::Spades, 10), QStringLiteral("QS 0"));
        QVERIFY(m_player.plays.isEmpty());
    }
};

QTEST_MAIN(TestCardClicks)
#include "tst_cardclicks.moc"
