/*
 * Drives the main card window through the application's start path and checks how it looks on a
 * first run, how it lays the deck out after resizes and layout changes, how centring works, and
 * what it saves on close. Before each test, init resets the settings to a first run. Most tests
 * then get the window through start(), which keeps it in the guarded m_window pointer, and cleanup
 * closes and deletes whatever window is still alive. checkPicture compares a card's picture with
 * the one CardPicture yields for a given set, or expects no picture when the set is negative.
 */
#include "testsupport.h"

#include "app/application.h"
#include "app/frmmain.h"
#include "app/programstate.h"
#include "cards/cardimage.h"
#include "cards/deck.h"
#include "cards/picturesets.h"

#include <QSignalSpy>
#include <QtTest>

class TestFrmMain : public QObject {
    Q_OBJECT

    QPointer<FrmMain> m_window;

    // Returns null when the window is not exposed in time, so each caller's QVERIFY(w) fails the
    // test instead of using a window that never showed.
    FrmMain *start()
    {
        Application::instance().StartApplication();
        // Held in a QPointer, so cleanup sees null once the window has been destroyed rather than
        // a dangling pointer.
        m_window = Application::instance().mainWindow();
        if (!QTest::qWaitForWindowExposed(m_window))
            return nullptr;
        return m_window;
    }

    static void checkPicture(FrmMain *w, CardGroup group, int index, int expectedSet)
    {
        const CardImage *card = w->deck().card(group, index);
        // A negative set means the card must show no picture at all, as a cleared card does; any
        // other value is compared by cache key against the picture for that set and the card's
        // code.
        if (expectedSet < 0)
            QVERIFY(card->picture().isNull());
        else
            QCOMPARE(card->picture().cacheKey(), CardPicture(expectedSet, CardCode(group, index)).cacheKey());
    }

private slots:
    // Runs before every test, so settings changed by one test, such as centring or the layout, do
    // not carry into the next.
    void init() { StartFromFirstRun(); }

    void cleanup()
    {
        if (m_window) {
            QSignalSpy gone(m_window, &FrmMain::unloaded);
            m_window->close();
        }
        // Deleting a QPointer that has gone null does nothing, which covers a window already
        // destroyed on close.
        delete m_window;
    }

    void firstRunShowsTheWholeDeck()
    {
        FrmMain *w = start();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvane Tallyboard v2.02.01"));
        QVERIFY(w->windowFlags() & Qt::Tool);
        QCOMPARE(w->outer().Left(), 0);
        QCOMPARE(w->outer().Top(), 0);
        QCOMPARE(w->frameGeometry().size(), QSize(133, 400)); // 2000 x 6000 twips at 15 per pixel
        QCOMPARE(w->outer().Height(), 6000);
        // On a first run every card is tagged with its code followed by set number 1, is visible,
        // and shows set 1's picture.
        w->deck().forEachCard([&](CardGroup group, int i, CardImage *card) {
            QCOMPARE(card->tag(), CardCode(group, i) + QStringLiteral(" 1"));
            QVERIFY(card->isVisible());
            QVERIFY(!card->picture().isNull());
            checkPicture(w, group, i, 1);
        });
        QVERIFY(!w->MenuImg[0]->picture().isNull());
        QCOMPARE(w->MenuImg[0]->toolTip(), QStringLiteral("Menu and Options"));
        QCOMPARE(w->MenuImg[1]->toolTip(), QStringLiteral("Card Menu"));
        // Object names combine the group and the index; the card at Diamonds index 12 is the one
        // tagged AD.
        QCOMPARE(w->findChild<CardImage *>(QStringLiteral("Diamonds(12)"))->tag(), QStringLiteral("AD 1"));
    }

    void resizeLaysTheDeckOutAgain()
    {
        FrmMain *w = start();
        QVERIFY(w);
        w->resize(160, 600); // 2400 x 9000 twips
        QCOMPARE(w->deck().card(CardGroup::Spades, 0)->geometry(), QRect(4, 4, 36, 36));
        // The positions follow a 40-pixel pitch from a 4-pixel margin. Hearts 0 at x 124 is 4 +
        // 3×40, Jokers 0 at y 524 is 4 + 13×40, and the card menu picture at 84, 564 is two
        // columns across and fourteen rows down.
        QCOMPARE(w->deck().card(CardGroup::Hearts, 0)->pos(), QPoint(124, 4));
        QCOMPARE(w->deck().card(CardGroup::Jokers, 0)->pos(), QPoint(44, 524));
        QCOMPARE(w->MenuImg[1]->pos(), QPoint(84, 564));
    }

    void statesSurviveResizeAndLayoutChange()
    {
        FrmMain *w = start();
        QVERIFY(w);
        // ApplyCardState rewrites the tag as the code followed by the state number, which the tag
        // checks read back: Cleared shows as 2 and Marked as 0.
        w->deck().ApplyCardState(CardGroup::Clubs, 8, CardState::Cleared);
        w->deck().ApplyCardState(CardGroup::Jokers, 0, CardState::Marked);
        w->deck().ApplyCardState(CardGroup::Hearts, 3, CardState::Marked);
        w->deck().ApplyCardState(CardGroup::Hearts, 3, CardState::Marked); // same state again
        QCOMPARE(w->deck().card(CardGroup::Clubs, 8)->tag(), QStringLiteral("TC 2"));
        QCOMPARE(w->deck().card(CardGroup::Jokers, 0)->tag(), QStringLiteral("BJ 0"));

        // The new layout is checked only after the resize that follows, which lays the deck out
        // again.
        Settings().CardLayout = 2;
        w->resize(600, 160);
        // Pictures follow the state: a cleared card has no picture (-1), and a marked card shows
        // set 0.
        checkPicture(w, CardGroup::Clubs, 8, -1);
        checkPicture(w, CardGroup::Jokers, 0, 0);
        // Hearts 3 was marked twice and still shows set 0, so applying a state the card already
        // has leaves it unchanged; Hearts 4 was never touched and keeps set 1.
        checkPicture(w, CardGroup::Hearts, 3, 0);
        checkPicture(w, CardGroup::Hearts, 4, 1);
        QVERIFY(w->deck().card(CardGroup::Clubs, 8)->isVisible()); // a cleared card keeps its cell
        // In layout 2 Hearts 0 sits at 4,124, where the vertical layout put it at 124,4, so rows
        // and columns swap.
        QCOMPARE(w->deck().card(CardGroup::Hearts, 0)->pos(), QPoint(4, 124));
    }

    void noLayoutBeforeTheWindowIsReady()
    {
        // While MainWindowReady is false, neither the resize nor the queued events may load
        // pictures or place cards, so Hearts 0 stays at the origin.
        MainWindowReady = false;
        // Built on the stack instead of through start(), so m_window stays out of it and the
        // window is destroyed at the end of the scope.
        FrmMain w;
        w.resize(160, 600);
        QCoreApplication::processEvents();
        QVERIFY(w.deck().card(CardGroup::Spades, 0)->picture().isNull());
        QCOMPARE(w.deck().card(CardGroup::Hearts, 0)->pos(), QPoint(0, 0));
    }

    void centringPutsTheWindowBack()
    {
        // Set before start(), so the window centres itself from the moment it appears.
        Settings().FrmMainCentered = 1;
        FrmMain *w = start();
        QVERIFY(w);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint centre((area.width() - w->frameGeometry().width()) / 2,
                            (area.height() - w->frameGeometry().height()) / 2);
        // Polled, because the centring may land some time after the window is shown.
        QTRY_COMPARE(w->frameGeometry().topLeft(), centre);
        w->move(10, 20);
        // After a move the window must come back to the centre within a second, so centring keeps
        // acting while the setting is on, not only at start.
        QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry().topLeft(), centre, 1000);
    }

    void withoutCentringTheWindowStaysWhereMoved()
    {
        FrmMain *w = start();
        QVERIFY(w);
        w->move(10, 20);
        // Waits 600 ms, long enough for a re-centring of the kind the previous test expects,
        // before checking that the window stayed put.
        QTest::qWait(600);
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(10, 20));
    }

    void closeSavesGeometryAndSettings()
    {
        FrmMain *w = start();
        QVERIFY(w);
        QSignalSpy unloaded(w, &FrmMain::unloaded);
        w->move(31, 45);
        w->resize(150, 500);
        Settings().FrmMainOntop = 1;
        Settings().CardLayout = 3;
        // Closing must emit unloaded exactly once and clear MainWindowReady before the saved
        // values are read back.
        w->close();
        QCOMPARE(unloaded.size(), 1);
        QVERIFY(!MainWindowReady);

        // Loads the saved values into a separate table, so they are checked apart from the live
        // Settings().
        SettingsStore store;
        SettingsTable saved;
        LoadSettings(store, saved);
        const QRect outer = w->frameGeometry();
        // Geometry is saved in twips at 15 per pixel, so the move to 31,45 is stored as 465 and
        // 675. Width and height come from the actual frame, which may differ from the 150 by 500
        // requested.
        QCOMPARE(saved.FrmMainLeft, 31 * 15);
        QCOMPARE(saved.FrmMainTop, 45 * 15);
        QCOMPARE(saved.FrmMainWidth, outer.width() * 15);
        QCOMPARE(saved.FrmMainHeight, outer.height() * 15);
        QCOMPARE(saved.FrmMainOntop, 1);
        QCOMPARE(saved.CardLayout, 3);

        // The next start uses them.
        LoadSettings();
        // The next window must take the saved frame size, x position and stay-on-top flag.
        FrmMain *again = start();
        QVERIFY(again);
        QCOMPARE(again->frameGeometry().size(), outer.size());
        QCOMPARE(again->frameGeometry().x(), outer.x());
        QVERIFY(again->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    }

    void absurdTileScalesPaintWithoutExhaustingMemory()
    {
        FrmMain *w = start();
        QVERIFY(w);
        Settings().FrmMainBackStyle = 2;
        // Tile scales run from 1 to five million under background style 2; at each one, painting
        // must return and leave a non-null image.
        for (int scale : {1, 400, 5000000}) {
            Settings().BackImageScale = scale;
            w->PaintBackground();
            QVERIFY(!w->image(w).isNull());
        }
    }

    void aSecondCloseRequestIsAbsorbed()
    {
        FrmMain *w = start();
        QVERIFY(w);
        QSignalSpy unloaded(w, &FrmMain::unloaded);
        // Closing again from inside the unloaded handler acts as a second close request; unloaded
        // must still fire only once.
        connect(w, &FrmMain::unloaded, w, [w] { w->close(); });
        w->close();
        QCOMPARE(unloaded.size(), 1);
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
