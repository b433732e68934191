/*
 * Drives the card strip window with simulated mouse clicks and checks each card's state, picture
 * and click sound. initTestCase starts the application once, with a recording wave player in place
 * of real audio. init runs before every test: it turns sound on, empties the recorded plays and
 * resets all cards to Normal, so each test starts from the same table. The release helper performs
 * a whole click on one card.
 */
#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "platform/sound/soundeffects.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/deckview.h"
#include "ui/pictures/picturesets.h"
#include "ui/strip/stripwindow.h"

#include <QtTest>

class TestCardClicks : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    StripWindow *m_window = nullptr;

    // Press and release land at different points, both inside the card, so a click still registers
    // when the pointer moves between them.
    void release(CardGroup group, int index, Qt::MouseButton button, Qt::KeyboardModifiers keys = {})
    {
        CardImage *card = m_window->deck().card(group, index);
        QTest::mousePress(card, button, keys, QPoint(3, 3));
        QTest::mouseRelease(card, button, keys, QPoint(card->width() - 2, 2));
    }
    CardState state(CardGroup group, int index) { return m_window->cards().state({group, index}); }

private slots:
    void initTestCase()
    {
        StartFromFirstRun();
        // Installed before start, so the sounds the application plays are recorded in
        // m_player.plays instead of being heard.
        SetWavePlayer(&m_player);
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void init()
    {
        m_player.plays.clear();
        SetSetting(&SettingValues::SoundOnOff, 1);
        // Every card of every group is reset, because earlier tests leave cards Cleared or Marked.
        for (CardGroup group : AllCardGroups)
            for (int i = 0; i < GroupSize(group); ++i)
                m_window->cards().setState({group, i}, CardState::Normal);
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
            const QString code = CardCode({group, i});
            constexpr CardState marked = CardState::Marked, normal = CardState::Normal, cleared = CardState::Cleared;
            const QList<QPair<Qt::MouseButton, CardState>> steps{
                {Qt::LeftButton, cleared}, {Qt::LeftButton, normal},   // clear, restore
                {Qt::RightButton, marked}, {Qt::RightButton, normal},  // mark, restore
                {Qt::RightButton, marked}, {Qt::LeftButton, cleared},  // left on marked clears
                {Qt::RightButton, marked}, {Qt::MiddleButton, marked}, // right on cleared marks; middle changes nothing
            };
            // Each step is one full click, followed by a check of the state it must leave behind.
            for (const auto &[button, after] : steps) {
                release(group, i, button);
                QCOMPARE(state(group, i), after);
            }
            const CardImage *card = m_window->deck().card(group, i);
            // Comparing cache keys requires the card to show the very pixmap CardPicture(0, code)
            // returns, not merely an equal-looking one.
            QCOMPARE(card->picture().cacheKey(), CardPicture(0, code).cacheKey());
        }
        // Eight clicks per card each give one play, so the middle click also sounds although it
        // leaves the card Marked; for example, a 13-card group expects 104 plays.
        QCOMPARE(m_player.plays.size(), 8 * GroupSize(group));
        QVERIFY(m_player.plays.first().path.endsWith(QStringLiteral("card.wav")));
    }

    void pressAloneChangesNothing()
    {
        CardImage *card = m_window->deck().card(CardGroup::Hearts, 11);
        QTest::mousePress(card, Qt::LeftButton);
        QCOMPARE(state(CardGroup::Hearts, 11), CardState::Normal);
        // A press alone must neither change the state nor play a sound; only the release acts.
        QVERIFY(m_player.plays.isEmpty());
        QTest::mouseRelease(card, Qt::LeftButton);
        QCOMPARE(state(CardGroup::Hearts, 11), CardState::Cleared);
    }

    void shiftKeysAreIgnoredAndClearedCellsStillReact()
    {
        release(CardGroup::Jokers, 1, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(state(CardGroup::Jokers, 1), CardState::Cleared);
        // A cleared card shows a null picture, yet the right click below still marks it.
        QVERIFY(m_window->deck().card(CardGroup::Jokers, 1)->picture().isNull());
        release(CardGroup::Jokers, 1, Qt::RightButton, Qt::AltModifier);
        QCOMPARE(state(CardGroup::Jokers, 1), CardState::Marked);
    }

    void silentWithSoundsOff()
    {
        // With sound off, the click still changes the state but records no play.
        SetSetting(&SettingValues::SoundOnOff, 0);
        release(CardGroup::Spades, 10, Qt::RightButton);
        QCOMPARE(state(CardGroup::Spades, 10), CardState::Marked);
        QVERIFY(m_player.plays.isEmpty());
    }
};

QTEST_MAIN(TestCardClicks)
#include "tst_cardclicks.moc"
