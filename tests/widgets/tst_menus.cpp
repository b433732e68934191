#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "app/frmmain.h"
#include "app/openwindows.h"
#include "app/programstate.h"
#include "appearance/phaseout.h"
#include "appearance/tray.h"
#include "cards/cardimage.h"
#include "cards/deck.h"
#include "sound/soundeffects.h"

#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

namespace {
QStringList Captions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}
} // namespace

class TestMenus : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    QPointer<FrmMain> m_window;

    QString states(CardGroup group)
    {
        QString out;
        for (int i = 0; i < GroupSize(group); ++i)
            out += TagState(m_window->deck().card(group, i)->tag());
        return out;
    }

private slots:
    void init()
    {
        StartFromFirstRun();
        Settings().ShrinkWindow = 0;
        Settings().SplashOnOff = 0;
        Settings().TipsOnOff = 0;
        SetWavePlayer(&m_player);
        m_player.plays.clear();
        Application::instance().StartApplication();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        OptionsDialogOpen = false;
        if (m_window)
            m_window->close();
        delete m_window;
    }

    void menuTrees()
    {
        const MainMenus &m = m_window->menus();
        QCOMPARE(Captions(m.MnuMenu), (QStringList{"&File", "&View", "&Help", "&Options"}));
        QCOMPARE(Captions(m.MnuFile), QStringList{"&Exit"});
        QCOMPARE(Captions(m.mnuView), (QStringList{"&Always On Top", "Orvane on The &Web", "&Splash Screen"}));
        QCOMPARE(Captions(m.mnuHelp), (QStringList{"&Contents", "-", "&About", "-", "&EULA", "&Tips"}));
        QVERIFY(m.MnuAlwaysOnTop->isCheckable());
        QVERIFY(!m.MnuAlwaysOnTop->isChecked());
        QCOMPARE(Captions(m.MnuCards), (QStringList{"&Reset", "&Clear", "&Mark"}));
        for (QMenu *submenu : m.cardSubmenus) {
            QCOMPARE(Captions(submenu), (QStringList{"&All", "&Spades", "&Hearts", "&Diamonds", "&Clubs", "&Jokers"}));
            for (const QAction *item : submenu->actions()) {
                QVERIFY(item->shortcut().isEmpty());
                QVERIFY(!item->isCheckable());
                QVERIFY(item->isEnabled());
            }
        }
        QCOMPARE(m.cardItems[2][5]->objectName(), QStringLiteral("MnuMarkJokers"));
        QCOMPARE(m.MnuCards->title(), QStringLiteral("Card Options"));
    }

    void menuPicturesPopUpTheirMenus()
    {
        const MainMenus &m = m_window->menus();
        QTest::mouseClick(m_window->MenuImg[1], Qt::LeftButton);
        QTRY_VERIFY(m.MnuCards->isVisible());
        QVERIFY(!m.MnuMenu->isVisible());
        m.MnuCards->close();
        QTest::mouseClick(m_window->MenuImg[0], Qt::RightButton);
        QVERIFY(!m.MnuMenu->isVisible());
        QTest::mouseClick(m_window->MenuImg[0], Qt::LeftButton);
        QTRY_VERIFY(m.MnuMenu->isVisible());
        m.MnuMenu->close();
    }

    void groupCommands_data()
    {
        QTest::addColumn<int>("submenu");
        QTest::addColumn<int>("item");
        const char *const submenus[3] = {"reset", "clear", "mark"};
        const char *const items[6] = {"all", "spades", "hearts", "diamonds", "clubs", "jokers"};
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < 6; ++i)
                QTest::addRow("%s %s", submenus[s], items[i]) << s << i;
    }
    void groupCommands()
    {
        QFETCH(int, submenu);
        QFETCH(int, item);
        // Mixed states to begin with, so every command visibly applies its own.
        m_window->deck().forEachCard(
            [&](CardGroup group, int i, CardImage *) { m_window->deck().ApplyCardState(group, i, CardState(i % 3)); });
        m_window->menus().cardItems[submenu][item]->trigger();

        const QChar target = StateDigit(CardMenuStates[submenu]);
        for (int g = 0; g < 5; ++g) {
            const CardGroup group = CardMenuGroups[g];
            const bool commanded = item == 0 || item == g + 1;
            QString expected;
            for (int i = 0; i < GroupSize(group); ++i)
                expected += commanded ? target : StateDigit(CardState(i % 3));
            QCOMPARE(states(group), expected);
        }
        // One group sound per group the command walks.
        QCOMPARE(m_player.plays.size(), item == 0 ? 5 : 1);
        QVERIFY(m_player.plays.first().path.endsWith(QStringLiteral("shuffle.wav")));
    }

    void aGroupAlreadyInItsStateStillSounds()
    {
        m_window->menus().cardItems[0][1]->trigger();
        QCOMPARE(states(CardGroup::Spades), QStringLiteral("1111111111111"));
        QCOMPARE(m_player.plays.size(), 1);
    }

    void alwaysOnTopTogglesTheFlag()
    {
        QAction *item = m_window->menus().MnuAlwaysOnTop;
        item->trigger();
        QCOMPARE(Settings().FrmMainOntop, 1);
        QVERIFY(item->isChecked());
        QVERIFY(m_window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        item->trigger();
        QCOMPARE(Settings().FrmMainOntop, 0);
        QVERIFY(!item->isChecked());
        QVERIFY(!(m_window->windowHandle()->flags() & Qt::WindowStaysOnTopHint));
    }

    void exitClosesAndSaves()
    {
        QSignalSpy unloaded(m_window, &FrmMain::unloaded);
        Settings().CardLayout = 2;
        m_window->menus().mnuFileExit->trigger();
        QCOMPARE(unloaded.size(), 1);
        QCOMPARE(SettingsStore().ReadSetting(QStringLiteral("SystemSettings"), QStringLiteral("CardLayout"), 0),
                 QStringLiteral("2"));
    }

    void trayLeftClickTogglesTheMainWindow()
    {
        FrmGhost *ghost = m_window->ghost();
        QVERIFY(ghost);
        QCOMPARE(ghost->icon()->toolTip(), QStringLiteral("Orvane Tallyboard v2.02.01"));
        QVERIFY(TrayIconShown());
        ghost->LeftClick();
        QTRY_VERIFY(m_window->isHidden());
        QVERIFY(m_window->windowState() & Qt::WindowMinimized);
        ghost->LeftClick();
        QTRY_VERIFY(m_window->isVisible());
        QCOMPARE(m_window->windowState(), Qt::WindowNoState);

        Settings().HideWhenMinimized = 0;
        ghost->LeftClick();
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->windowState() & Qt::WindowMinimized);
        ghost->LeftClick();
        QCOMPARE(m_window->windowState(), Qt::WindowNoState);

        m_window->setWindowState(Qt::WindowMaximized);
        ghost->LeftClick();
        QVERIFY(RestoreMaximized());
        QVERIFY(m_window->windowState() & Qt::WindowMinimized);
        ghost->LeftClick();
        QVERIFY(!RestoreMaximized());
        QCOMPARE(m_window->windowState(), Qt::WindowMaximized);
    }

    void trayIsIgnoredWhileADialogIsOpen()
    {
        OptionsDialogOpen = true;
        m_window->ghost()->LeftClick();
        m_window->ghost()->RightClick();
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->menus().MnuFile->isVisible());
    }

    void trayIconFollowsItsSwitch()
    {
        RemoveTrayIcon();
        QVERIFY(!TrayIconShown());
        QVERIFY(!m_window->ghost()->icon()->isVisible());
        AddTrayIcon();
        QVERIFY(TrayIconShown());
    }

    void closingWhileMinimisedSavesTheNormalGeometry()
    {
        m_window->move(60, 30);
        const QRect normal = m_window->frameGeometry();
        m_window->ghost()->LeftClick(); // minimised and hidden
        QTRY_VERIFY(m_window->isHidden());
        m_window->close();
        SettingsTable saved;
        SettingsStore store;
        LoadSettings(store, saved);
        QCOMPARE(saved.FrmMainLeft, normal.x() * 15);
        QCOMPARE(saved.FrmMainHeight, normal.height() * 15);
    }

    void shrinkingCloseEndsUnloaded()
    {
        Settings().ShrinkWindow = 1;
        QSignalSpy unloaded(m_window, &FrmMain::unloaded);
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QPointer<QWidget> second = new QWidget;
        second->setAttribute(Qt::WA_DeleteOnClose);
        second->show();
        RegisterOpenWindow(second);
        m_window->close();
        QCOMPARE(unloaded.size(), 1);
        QVERIFY(IsUnloading(m_window));
        QVERIFY(!second || second->isHidden()); // other windows close first
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
