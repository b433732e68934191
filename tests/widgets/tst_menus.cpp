/*
 * Drives the main strip window's menus, tray icon and close path through a started application.
 * init starts from first-run settings with splash, tips and shrinking close turned off, sends
 * sounds to a RecordingPlayer whose plays it empties, and pretends a system tray exists; cleanup
 * closes and deletes the window if it still lives. Captions and Entry let tests reach commands by
 * their visible captions, the way a player does. states turns a card group into one digit per
 * card, and the card-command tests compare that string with the result they expect.
 */
#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "platform/sound/soundeffects.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/deckview.h"
#include "ui/dialogs/licencewindow.h"
#include "ui/common/openwindows.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/common/secondarywindow.h"
#include "ui/common/shrinkingclose.h"
#include "ui/strip/stripwindow.h"
#include "ui/strip/trayicon.h"
#include "windowsupport.h"

#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

namespace {
// Only visible actions are listed, and each separator appears as "-".
QStringList Captions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        if (action->isVisible())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// Returns the first exact match, or nullptr if there is none; the text includes the ampersand, so
// callers pass "&Reset".
QAction *Entry(const QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}
} // namespace

class TestMenus : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    // A QPointer, so cleanup can tell whether a close has already deleted the window.
    QPointer<StripWindow> m_window;

    QString states(CardGroup group)
    {
        QString out;
        // Each card's state becomes a digit counted from '0', so states 1, 2, 0 read "120".
        for (int i = 0; i < GroupSize(group); ++i)
            out += QChar(u'0' + int(m_window->cards().state({group, i})));
        return out;
    }

private slots:
    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::ShrinkWindow, 0);
        SetSetting(&SettingValues::SplashOnOff, 0);
        SetSetting(&SettingValues::TipsOnOff, 0);
        SetWavePlayer(&m_player);
        // The tray these tests click stands for a desktop's tray, which the offscreen platform lacks.
        SetSystemTrayForTesting(true);
        // Sounds from earlier tests are dropped, so the counts below see only this test's sounds.
        m_player.plays.clear();
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        // Waiting until the window is exposed lets the mouse clicks below reach it.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        // A test may already have deleted the window, which leaves the QPointer null; deleting
        // null does nothing.
        if (m_window)
            m_window->close();
        delete m_window;
    }

    void menuTrees()
    {
        const MainMenus &m = m_window->menus();
        QCOMPARE(Captions(m.mainMenu), (QStringList{"&File", "&View", "&Help", "&Game", "&Options"}));
        QCOMPARE(Captions(m.fileMenu), QStringList{"&Exit"});
        QCOMPARE(Captions(m.viewMenu),
                 (QStringList{"&Always On Top", "&Cards Left", "&Play Panel", "&Holders", "Orvane on The &Web",
                              "&Splash Screen"}));
        // The help menu has two separators, shown as "-".
        QCOMPARE(Captions(m.helpMenu), (QStringList{"&Contents", "-", "&About", "-", "&EULA", "&Tips"}));
        QVERIFY(m.alwaysOnTopAction->isCheckable());
        QVERIFY(!m.alwaysOnTopAction->isChecked());
        QVERIFY(m.cardsLeftAction->isCheckable());
        QVERIFY(!m.cardsLeftAction->isChecked());
        // Nothing to take back yet: both greyed.
        QCOMPARE(Captions(m.cardMenu), (QStringList{"Undo", "Redo", "-", "&Reset", "&Clear", "&Mark", "-", "&New Hand",
                                                    "-", "&Save Hand…", "Cop&y Hand"}));
        // Undo and Redo are the first two actions of the card menu.
        QVERIFY(!m.cardMenu->actions().at(0)->isEnabled());
        QVERIFY(!m.cardMenu->actions().at(1)->isEnabled());
        // Every card submenu holds the same six group items, each without a shortcut, not
        // checkable and enabled.
        for (QMenu *submenu : m.cardSubmenus) {
            QCOMPARE(Captions(submenu), (QStringList{"&All", "&Spades", "&Hearts", "&Diamonds", "&Clubs", "&Jokers"}));
            for (const QAction *item : submenu->actions()) {
                QVERIFY(item->shortcut().isEmpty());
                QVERIFY(!item->isCheckable());
                QVERIFY(item->isEnabled());
            }
        }
        // cardItems is indexed as [submenu][item] in caption order, so [2][5] is the Mark
        // submenu's Jokers entry.
        QCOMPARE(m.cardItems[2][5]->objectName(), QStringLiteral("markJokers"));
        QCOMPARE(m.cardMenu->title(), QStringLiteral("Card Options"));
    }

    void menuPicturesPopUpTheirMenus()
    {
        const MainMenus &m = m_window->menus();
        // A left click on picture 1 opens the card menu and does not open the main menu.
        QTest::mouseClick(m_window->menuPictures[1], Qt::LeftButton);
        QTRY_VERIFY(m.cardMenu->isVisible());
        QVERIFY(!m.mainMenu->isVisible());
        m.cardMenu->close();
        // A right click on picture 0 leaves the main menu closed; only a left click opens it.
        QTest::mouseClick(m_window->menuPictures[0], Qt::RightButton);
        QVERIFY(!m.mainMenu->isVisible());
        QTest::mouseClick(m_window->menuPictures[0], Qt::LeftButton);
        QTRY_VERIFY(m.mainMenu->isVisible());
        m.mainMenu->close();
    }

    // Each item of the card menu, found by its captions as the player finds it.
    void groupCommands_data()
    {
        QTest::addColumn<QString>("submenu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QChar>("target");
        QTest::addColumn<QString>("groups"); // the groups it changes, by first letter
        // The digit each submenu sets on its cards: Reset 1, Clear 2, Mark 0.
        const QList<QPair<QString, QChar>> submenus{{"&Reset", '1'}, {"&Clear", '2'}, {"&Mark", '0'}};
        const QList<QPair<QString, QString>> items{{"&All", "SHDCJ"},  {"&Spades", "S"}, {"&Hearts", "H"},
                                                   {"&Diamonds", "D"}, {"&Clubs", "C"},  {"&Jokers", "J"}};
        // Makes 18 rows, every submenu crossed with every item; for example "&Clear &Hearts"
        // expects every heart at '2' and one sound.
        for (const auto &[submenu, target] : submenus)
            for (const auto &[item, groups] : items)
                QTest::addRow("%s %s", qPrintable(submenu), qPrintable(item)) << submenu << item << target << groups;
    }
    void groupCommands()
    {
        QFETCH(QString, submenu);
        QFETCH(QString, item);
        QFETCH(QChar, target);
        QFETCH(QString, groups);
        // Mixed states to begin with, so every command visibly applies its own.
        m_window->deck().forEachCard([&](CardGroup group, int i, CardImage *) {
            m_window->cards().setState({group, i}, CardState(i % 3));
        });
        QAction *parent = Entry(m_window->menus().cardMenu, submenu);
        QVERIFY(parent && parent->menu());
        QAction *command = Entry(parent->menu(), item);
        QVERIFY(command);
        command->trigger();

        for (CardGroup group :
             {CardGroup::Spades, CardGroup::Hearts, CardGroup::Diamonds, CardGroup::Clubs, CardGroup::Jokers}) {
            // A group counts as commanded when the first letter of its name is in groups; the
            // other groups must keep the i % 3 pattern.
            const bool commanded = groups.contains(GroupName(group).at(0));
            QString expected;
            for (int i = 0; i < GroupSize(group); ++i)
                expected += commanded ? target : QChar(u'0' + i % 3);
            QCOMPARE(states(group), expected);
        }
        // One group sound per group the command walks.
        QCOMPARE(m_player.plays.size(), groups.size());
        for (const RecordingPlayer::Play &play : m_player.plays)
            QVERIFY(play.path.endsWith(QStringLiteral("shuffle.wav")));
    }

    void aGroupAlreadyInItsStateStillSounds()
    {
        // cardItems[0][1] is Reset's Spades entry; the test expects all thirteen spades at state 1
        // and exactly one sound.
        m_window->menus().cardItems[0][1]->trigger();
        QCOMPARE(states(CardGroup::Spades), QStringLiteral("1111111111111"));
        QCOMPARE(m_player.plays.size(), 1);
    }

    void alwaysOnTopTogglesTheFlag()
    {
        QAction *item = m_window->menus().alwaysOnTopAction;
        item->trigger();
        // Each trigger flips the setting, the check mark and the window's stay-on-top flag
        // together.
        QCOMPARE(Settings().alwaysOnTop, 1);
        QVERIFY(item->isChecked());
        QVERIFY(m_window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        item->trigger();
        QCOMPARE(Settings().alwaysOnTop, 0);
        QVERIFY(!item->isChecked());
        QVERIFY(!(m_window->windowHandle()->flags() & Qt::WindowStaysOnTopHint));
    }

    void exitClosesAndSaves()
    {
        QSignalSpy closed(m_window, &StripWindow::closed);
        // A setting changed just before Exit must reach the store, where it reads back as the
        // string "2".
        SetSetting(&SettingValues::CardLayout, 2);
        m_window->menus().exitAction->trigger();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(SettingsStore().ReadSetting(QStringLiteral("SystemSettings"), QStringLiteral("CardLayout"), 0),
                 QStringLiteral("2"));
    }

    // A store that cannot be written is no silent success: the close says so, once.
    void closeSaysWhenTheSettingsCannotBeSaved()
    {
        // A file where the settings folder belongs: the store cannot be written, even as root.
        const QString folder = QFileInfo(SettingsStore::DefaultIniPath()).path();
        // Removes the settings folder so that a plain file can take its path.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QStringList messages;
        // The hook records each message box as caption and text instead of showing it.
        SetMessageBoxForTesting(
            [&messages](QWidget *, const QString &text, const QString &caption) { messages << caption + ": " + text; });
        // The store's write warning is expected, and the test fails if it never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be written")));
        QSignalSpy closed(m_window.data(), &StripWindow::closed);
        m_window->close();
        // The closed signal may come after close returns, so the test waits for it.
        QTRY_COMPARE(closed.size(), 1);
        // The hook is reset and the blocking file removed before the comparison, so a failing
        // comparison leaves nothing behind.
        SetMessageBoxForTesting(nullptr);
        QVERIFY(QFile::remove(folder));
        // Exactly one message is expected: its caption is the application name with the version,
        // and its text names the ini path.
        QCOMPARE(messages,
                 QStringList{QStringLiteral("Orvane Tallyboard v" ORVANE_VERSION_TEXT ": Your settings could not be saved to ")
                             + SettingsStore::DefaultIniPath()
                             + QStringLiteral(". The changes of this session are lost.")});
    }

    void trayLeftClickTogglesTheMainWindow()
    {
        TrayIcon *trayIcon = m_window->trayIcon();
        QVERIFY(trayIcon);
        QCOMPARE(trayIcon->icon()->toolTip(), QStringLiteral("Orvane Tallyboard v" ORVANE_VERSION_TEXT));
        QVERIFY(m_window->trayIcon()->isShown());
        // With hiding on, as the start here leaves it, the first call minimises and hides the
        // window and the second shows it again in its normal state.
        trayIcon->hideOrRestoreStrip();
        QTRY_VERIFY(m_window->isHidden());
        QVERIFY(m_window->windowState() & Qt::WindowMinimized);
        trayIcon->hideOrRestoreStrip();
        QTRY_VERIFY(m_window->isVisible());
        QCOMPARE(m_window->windowState(), Qt::WindowNoState);

        // With hiding off, the window minimises but stays visible.
        SetSetting(&SettingValues::HideWhenMinimized, 0);
        trayIcon->hideOrRestoreStrip();
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->windowState() & Qt::WindowMinimized);
        trayIcon->hideOrRestoreStrip();
        QCOMPARE(m_window->windowState(), Qt::WindowNoState);

        // A maximised window is remembered: restoresMaximized is set while the window is minimised
        // and cleared once it comes back maximised.
        m_window->setWindowState(Qt::WindowMaximized);
        trayIcon->hideOrRestoreStrip();
        QVERIFY(trayIcon->restoresMaximized());
        QVERIFY(m_window->windowState() & Qt::WindowMinimized);
        trayIcon->hideOrRestoreStrip();
        QVERIFY(!trayIcon->restoresMaximized());
        QCOMPARE(m_window->windowState(), Qt::WindowMaximized);
    }

    // While the Options dialog, the about box or the licence viewer is open the
    // icon's clicks do nothing; once it has closed they work again.
    void trayIsIgnoredWhileADialogIsOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("options") << "options";
        QTest::newRow("about") << "about";
        QTest::newRow("licence") << "licence";
    }
    void trayIsIgnoredWhileADialogIsOpen()
    {
        QFETCH(QString, kind);
        // A QPointer, so the test can check that the dialog was deleted after it closed.
        QPointer<QWidget> dialog;
        if (kind == QLatin1String("options")) {
            auto *options = new OptionsDialog(m_window);
            options->fillControls();
            dialog = options;
        } else if (kind == QLatin1String("about")) {
            dialog = new AboutBox(m_window);
        } else {
            dialog = new LicenceWindow(m_window);
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        TrayIcon *trayIcon = m_window->trayIcon();
        const QMenu *fileMenu = m_window->menus().fileMenu;
        // While the dialog is open, both tray actions are ignored: the window stays normal and the
        // File menu stays closed.
        trayIcon->hideOrRestoreStrip();
        trayIcon->popUpFileMenu();
        QCoreApplication::processEvents();
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->windowState(), Qt::WindowNoState);
        QVERIFY(!fileMenu->isVisible());

        dialog->close();
        // Flushing deferred deletes must destroy the closed dialog, which leaves the QPointer
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        // With the dialog gone, the tray hides and restores the window and opens the File menu
        // again.
        trayIcon->hideOrRestoreStrip();
        QTRY_VERIFY(m_window->isHidden());
        trayIcon->hideOrRestoreStrip();
        QTRY_VERIFY(m_window->isVisible());
        trayIcon->popUpFileMenu();
        QTRY_VERIFY(fileMenu->isVisible());
        m_window->menus().fileMenu->close();
    }

    void trayIconFollowsItsSwitch()
    {
        QSystemTrayIcon *icon = m_window->trayIcon()->icon();
        QTRY_VERIFY(icon->isVisible()); // on at a first run
        m_window->trayIcon()->setShown(false);
        QVERIFY(!m_window->trayIcon()->isShown());
        QVERIFY(!icon->isVisible());
        m_window->trayIcon()->setShown(true);
        QVERIFY(m_window->trayIcon()->isShown());
        QTRY_VERIFY(icon->isVisible());

        // Switched off, the next start shows none.
        m_window->close();
        delete m_window;
        SetSetting(&SettingValues::SystrayIconOnOff, 0);
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCoreApplication::processEvents();
        QVERIFY(!m_window->trayIcon()->isShown());
        QVERIFY(!m_window->trayIcon()->icon()->isVisible());
    }

    // A window minimised (hidden or not) or maximised comes back in its normal
    // state for its close: that geometry is saved, and it is what the player
    // sees while the close sound plays.
    void closingWhileMinimisedSavesTheNormalGeometry_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("minimised and hidden") << "hidden";
        QTest::newRow("minimised") << "minimised";
        QTest::newRow("maximised") << "maximised";
    }
    void closingWhileMinimisedSavesTheNormalGeometry()
    {
        QFETCH(QString, how);
        m_window->move(60, 30);
        const QRect normal = m_window->frameGeometry();
        if (how == QLatin1String("maximised")) {
            m_window->setWindowState(Qt::WindowMaximized);
        } else {
            SetSetting(&SettingValues::HideWhenMinimized, how == QLatin1String("hidden") ? 1 : 0);
            m_window->trayIcon()->hideOrRestoreStrip();
            QTRY_VERIFY(m_window->windowState() & Qt::WindowMinimized);
            QCOMPARE(m_window->isHidden(), how == QLatin1String("hidden"));
        }
        // The play hook sets this when close.wav starts, and only if the window is visible and in
        // its normal state at that moment.
        bool normalMeanwhile = false;
        m_player.onPlay = [&](const RecordingPlayer::Play &play) {
            if (play.path.endsWith(QStringLiteral("close.wav")))
                normalMeanwhile = m_window->isVisible() && m_window->windowState() == Qt::WindowNoState;
        };
        m_window->close();
        // The hook is cleared so that no later sound writes through references to this test's
        // locals.
        m_player.onPlay = nullptr;
        QVERIFY(normalMeanwhile);
        // Reads the saved settings back through a fresh store.
        SettingValues saved;
        SettingsStore store;
        LoadSettings(store, saved);
        // The saved geometry is the normal frame geometry taken before minimising or maximising,
        // with each value multiplied by 15; for example, a frame 400 wide is stored as 6000.
        QCOMPARE(saved.stripLeft, normal.x() * 15);
        QCOMPARE(saved.stripTop, normal.y() * 15);
        QCOMPARE(saved.stripWidth, normal.width() * 15);
        QCOMPARE(saved.stripHeight, normal.height() * 15);
    }

    void shrinkingCloseEndsUnloaded()
    {
        SetSetting(&SettingValues::ShrinkWindow, 1);
        QSignalSpy closed(m_window, &StripWindow::closed);
        // other is a window that was never registered; second is registered and deletes itself
        // when it closes.
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QPointer<QWidget> second = new QWidget;
        second->setAttribute(Qt::WA_DeleteOnClose);
        second->show();
        RegisterOpenWindow(second);
        m_window->close();
        // Registered windows are gone or hidden by the time close returns, before the shrinking
        // close finishes.
        QVERIFY(!second || second->isHidden()); // other windows close first
        QTRY_COMPARE(closed.size(), 1);
        // At the end the window is either deleted or marked as unloading.
        QVERIFY(!m_window || IsUnloading(m_window));
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
