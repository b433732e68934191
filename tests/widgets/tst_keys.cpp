#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "model/base/programpaths.h"
#include "model/text/stringtable.h"
#include "platform/sound/soundeffects.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/deckview.h"
#include "ui/dialogs/helpwindow.h"
#include "ui/dialogs/licencewindow.h"
#include "ui/strip/menupicture.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/dialogs/splashwindow.h"
#include "ui/strip/stripwindow.h"
#include "ui/dialogs/tipwindow.h"
#include "ui/strip/trayicon.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>

// The keyboard reaches every command of the strip, and a minimised strip can always come back.
class TestKeys : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    QPointer<StripWindow> m_window;

    QMenu *menu(int index) const { return index == 0 ? m_window->menus().mainMenu : m_window->menus().cardMenu; }
    QWidget *focusTarget(const QString &where) const
    {
        if (where == QLatin1String("card"))
            return m_window->deck().card(CardGroup::Hearts, 5);
        if (where == QLatin1String("picture"))
            return m_window->menuPictures[1];
        return m_window;
    }
    static QString activeCaption(const QMenu *menu)
    {
        return menu->activeAction() ? menu->activeAction()->text() : QString();
    }
    // Opened at its picture: below it, or above it where the screen ends.
    static bool atPicture(const QMenu *menu, const QWidget *picture)
    {
        const QRect at(picture->mapToGlobal(QPoint(0, 0)), picture->size());
        const QRect shown = menu->geometry();
        return std::abs(shown.top() - (at.bottom() + 1)) <= 1 || std::abs(shown.bottom() + 1 - at.top()) <= 1;
    }
    void start()
    {
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
    }
    void restart()
    {
        m_window->close();
        QTRY_VERIFY(!m_window);
        start();
    }

    // A dialog of the program by its kind, made but not yet shown; help opens itself.
    QWidget *openDialog(const QString &kind)
    {
        if (kind == QLatin1String("options")) {
            auto *options = new OptionsDialog(m_window);
            options->fillControls();
            return options;
        }
        if (kind == QLatin1String("about"))
            return new AboutBox(m_window);
        if (kind == QLatin1String("splash"))
            return ShowSplash(true);
        if (kind == QLatin1String("tip"))
            return new TipWindow(m_window);
        if (kind == QLatin1String("licence"))
            return new LicenceWindow(m_window);
        ShowHelp(ProgramDirectory() + QStringLiteral("/help/") + ResString(TextId::HelpFile), m_window);
        return m_window->findChild<QTextBrowser *>(QStringLiteral("FrmHelp"));
    }

private slots:
    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::SplashOnOff, 0);
        SetSetting(&SettingValues::TipsOnOff, 0);
        SetSetting(&SettingValues::ShrinkWindow, 0);
        SetWavePlayer(&m_player);
        start();
        m_player.plays.clear();
    }

    void cleanup()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (m_window)
            m_window->close();
        QTRY_VERIFY(!m_window);
        SetWavePlayer(nullptr);
        SetSystemTrayForTesting(std::nullopt);
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US"))));
    }

    // F10 the main menu, Shift+F10 and the Menu key the card menu, wherever the
    // keyboard is on the strip; at the picture, its first command active.
    void menuKeysOpenTheirMenus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("active");
        for (const QString from : {"strip", "card", "picture"}) {
            QTest::addRow("F10, %s", qPrintable(from)) << int(Qt::Key_F10) << 0 << from << 0 << "&File";
            QTest::addRow("Shift+F10, %s", qPrintable(from))
                << int(Qt::Key_F10) << int(Qt::ShiftModifier) << from << 1 << "&Reset";
            QTest::addRow("Menu, %s", qPrintable(from)) << int(Qt::Key_Menu) << 0 << from << 1 << "&Reset";
        }
    }
    void menuKeysOpenTheirMenus()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, from);
        QFETCH(int, menu);
        QFETCH(QString, active);
        QWidget *target = focusTarget(from);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QCursor::setPos(m_window->mapToGlobal(QPoint(2, 2)));
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(this->menu(menu)->isVisible());
        QVERIFY(!this->menu(1 - menu)->isVisible());
        QVERIFY2(atPicture(this->menu(menu), m_window->menuPictures[menu]),
                 qPrintable(QStringLiteral("menu at %1,%2").arg(this->menu(menu)->x()).arg(this->menu(menu)->y())));
        // Undo and Redo, greyed at first, are passed over; a submenu stays closed.
        QCOMPARE(activeCaption(this->menu(menu)), active);
        QVERIFY(QApplication::activePopupWidget() == this->menu(menu));
    }

    // Alt pressed and released alone opens the main menu; with another key or a click between, nothing.
    void altAloneOpensTheMainMenu_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<bool>("opens");
        QTest::newRow("alone") << "" << true;
        QTest::newRow("Alt+X") << "key" << false;
        QTest::newRow("Alt and a click") << "click" << false;
    }
    void altAloneOpensTheMainMenu()
    {
        QFETCH(QString, between);
        QFETCH(bool, opens);
        QTest::keyPress(m_window, Qt::Key_Alt, Qt::AltModifier);
        if (between == QLatin1String("key"))
            QTest::keyClick(m_window, Qt::Key_X, Qt::AltModifier);
        else if (between == QLatin1String("click"))
            QTest::mousePress(m_window, Qt::LeftButton, Qt::AltModifier, QPoint(1, 1));
        QTest::keyRelease(m_window, Qt::Key_Alt);
        QCoreApplication::processEvents();
        QCOMPARE(m_window->menus().mainMenu->isVisible(), opens);
        QVERIFY(!m_window->menus().cardMenu->isVisible());
    }

    // The arrows, Return and Escape work in the opened menu as in any menu.
    void keysWorkInTheOpenedMenu()
    {
        QTest::keyClick(m_window, Qt::Key_F10, Qt::ShiftModifier);
        QMenu *cardMenu = m_window->menus().cardMenu;
        QTRY_VERIFY(cardMenu->isVisible());
        QTest::keyClick(cardMenu, Qt::Key_Down); // Clear
        QTest::keyClick(cardMenu, Qt::Key_Right);
        QMenu *clear = m_window->menus().cardSubmenus[1];
        QTRY_VERIFY(clear->isVisible());
        QTest::keyClick(clear, Qt::Key_Down); // Spades, after All
        QTest::keyClick(clear, Qt::Key_Return);
        QTRY_VERIFY(!cardMenu->isVisible());
        for (int rank = 0; rank < 13; ++rank)
            QCOMPARE(m_window->cards().state({CardGroup::Spades, rank}), CardState::Cleared);
        QCOMPARE(m_window->cards().state({CardGroup::Hearts, 0}), CardState::Normal);

        QTest::keyClick(m_window, Qt::Key_F10);
        QMenu *mainMenu = m_window->menus().mainMenu;
        QTRY_VERIFY(mainMenu->isVisible());
        QTest::keyClick(mainMenu, Qt::Key_Escape);
        QTRY_VERIFY(!mainMenu->isVisible());
        QTRY_VERIFY(m_window->isActiveWindow());
    }

    // Tab and Shift+Tab go over the cards and both menu pictures as a reader
    // reads the strip: row by row, left to right, in every layout.
    void tabReachesTheMenuPicturesInReadingOrder_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("vertical") << 0;
        QTest::newRow("narrow vertical") << 1;
        QTest::newRow("horizontal") << 2;
        QTest::newRow("narrow horizontal") << 3;
    }
    void tabReachesTheMenuPicturesInReadingOrder()
    {
        QFETCH(int, layout);
        SetSetting(&SettingValues::CardLayout, layout);
        QList<QWidget *> expected;
        m_window->deck().forEachCard([&](CardGroup, int, CardImage *card) { expected << card; });
        expected << m_window->menuPictures[0] << m_window->menuPictures[1];
        // Where the pictures are, read as text: by rows of centres, then across.
        std::sort(expected.begin(), expected.end(), [](const QWidget *a, const QWidget *b) {
            const QPoint ca = a->geometry().center(), cb = b->geometry().center();
            if (std::abs(ca.y() - cb.y()) > std::min(a->height(), b->height()) / 2)
                return ca.y() < cb.y();
            return ca.x() < cb.x();
        });
        QList<QWidget *> forwards;
        QTest::keyClick(m_window, Qt::Key_Tab);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            forwards << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(forwards, expected);
        QCOMPARE(QApplication::focusWidget(), expected.first()); // round again
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), expected.last());
        // The frame shows where the keyboard is, on a menu picture too.
        m_window->menuPictures[0]->setFocus(Qt::TabFocusReason);
        const QImage framed = m_window->menuPictures[0]->grab().toImage();
        QCOMPARE(framed.pixelColor(1, 1), QColor(255, 200, 0));
    }

    // Space or Return on a framed menu picture opens its menu; a click on it leaves no frame.
    void spaceOrReturnOnAMenuPictureOpensItsMenu_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("key");
        QTest::newRow("main, Space") << 0 << int(Qt::Key_Space);
        QTest::newRow("main, Return") << 0 << int(Qt::Key_Return);
        QTest::newRow("card, Space") << 1 << int(Qt::Key_Space);
        QTest::newRow("card, Return") << 1 << int(Qt::Key_Return);
    }
    void spaceOrReturnOnAMenuPictureOpensItsMenu()
    {
        QFETCH(int, picture);
        QFETCH(int, key);
        // The pictures come last in the vertical layout: Shift+Tab from nothing reaches them.
        QTest::keyClick(m_window, Qt::Key_Backtab, Qt::ShiftModifier);
        if (picture == 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), m_window->menuPictures[picture]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(menu(picture)->isVisible());
        QVERIFY(!menu(1 - picture)->isVisible());
        QVERIFY(atPicture(menu(picture), m_window->menuPictures[picture]));
        // Space reached the picture, not a card.
        QCOMPARE(m_window->cards().history().count(), 0);
        menu(picture)->close();

        m_window->setFocus();
        QTest::mouseClick(m_window->menuPictures[picture], Qt::LeftButton);
        QTRY_VERIFY(menu(picture)->isVisible());
        menu(picture)->close();
        QVERIFY(!m_window->menuPictures[picture]->hasFocus());
    }

    // To a screen reader each menu picture is a push button, named in the
    // language of the texts, whose press action opens its menu at the picture.
    void menuPicturesArePushButtons_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("mainName");
        QTest::addColumn<QString>("cardName");
        QTest::newRow("English") << "en_US"
                                 << "Main Menu"
                                 << "Card Menu";
        QTest::newRow("German") << "de_DE" << QStringLiteral("Hauptmenü") << QStringLiteral("Kartenmenü");
    }
    void menuPicturesArePushButtons()
    {
        QFETCH(QString, locale);
        QFETCH(QString, mainName);
        QFETCH(QString, cardName);
        QVERIFY(LoadStringTableFor(QLocale(locale)));
        restart();
        const QStringList names{mainName, cardName};
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(m_window->menuPictures[i]);
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), names[i]);
            QVERIFY(button->state().focusable);
            QAccessibleActionInterface *actions = button->actionInterface();
            QVERIFY(actions);
            QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
            actions->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(menu(i)->isVisible());
            QVERIFY(!menu(1 - i)->isVisible());
            QVERIFY(atPicture(menu(i), m_window->menuPictures[i]));
            menu(i)->close();
        }
        // The cards stay what they were to a screen reader.
        QAccessibleInterface *card =
            QAccessible::queryAccessibleInterface(m_window->deck().card(CardGroup::Spades, 10));
        QVERIFY(card->role() != QAccessible::Button);
    }

    // Every window the menus open works without the mouse: Tab goes round all
    // its controls and comes back, Return presses its default button, Escape closes it.
    void everyDialogWorksWithoutTheMouse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("options") << "options"
                                 << "okButton";
        QTest::newRow("about") << "about"
                               << "okButton";
        QTest::newRow("splash") << "splash"
                                << "closeButton";
        QTest::newRow("tip") << "tip"
                             << "okButton";
        QTest::newRow("licence") << "licence"
                                 << "closeButton";
        QTest::newRow("help") << "help"
                              << "";
    }
    void everyDialogWorksWithoutTheMouse()
    {
        QFETCH(QString, kind);
        QFETCH(QString, defaultButton);
        QPointer<QWidget> window = openDialog(kind);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::setActiveWindow(window);
        QTRY_COMPARE(QApplication::activeWindow(), window.data());

        // The controls Tab can reach, every one of them on the way round.
        QSet<QWidget *> reachable;
        for (QWidget *child : window->findChildren<QWidget *>())
            if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(window) && child->isEnabled()
                && !child->focusProxy())
                reachable.insert(child);
        if (reachable.isEmpty())
            reachable.insert(window);
        if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
            QTest::keyClick(window, Qt::Key_Tab);
        QWidget *first = QApplication::focusWidget();
        if (!first && kind == QLatin1String("help")) {
            // A page without links has no stop for Tab: Escape still closes the window.
            QTest::keyClick(window, Qt::Key_Escape);
            QTRY_VERIFY(!window);
            return;
        }
        QVERIFY(first);
        QSet<QWidget *> visited;
        for (int i = 0; i < 2 * reachable.size() + 2 && (visited.isEmpty() || QApplication::focusWidget() != first);
             ++i) {
            visited.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), first); // round, not caught in one control
        QVERIFY2(reachable.subtract(visited).isEmpty(),
                 qPrintable(QStringLiteral("%1 controls never reached").arg(reachable.size())));

        if (!defaultButton.isEmpty()) {
            auto *button = window->findChild<QPushButton *>(defaultButton);
            QVERIFY(button);
            QVERIFY(button->isDefault());
            QSignalSpy pressed(button, &QPushButton::clicked);
            QTest::keyClick(window, Qt::Key_Return);
            QCOMPARE(pressed.size(), kind == QLatin1String("splash") ? 0 : 1); // the splash closes at any key
            QTRY_VERIFY(!window || !window->isVisible());
            if (window)
                window->deleteLater();
            QTRY_VERIFY(!window);
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!window);
    }

    // The splash, the tip, About, the licence and Options close with Escape, wherever the keyboard is in them.
    void escapeClosesEveryDialog_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"options", "about", "splash", "tip", "licence"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void escapeClosesEveryDialog()
    {
        QFETCH(QString, kind);
        QPointer<QWidget> window = openDialog(kind);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::setActiveWindow(window);
        QTRY_COMPARE(QApplication::activeWindow(), window.data());
        // The last control of the chain: the farthest from where the dialog starts.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(), Qt::Key_Backtab,
                        Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!window);
    }

    // Minimised with no tray icon, the strip asks for a task-bar button, and
    // leaves the task bar again once restored; with the icon it never asks.
    void minimisedStripTaskBarState_data()
    {
        QTest::addColumn<int>("trayIcon");
        QTest::addColumn<bool>("desktopHasATray");
        QTest::addColumn<bool>("listedWhenMinimised");
        QTest::newRow("tray icon on") << 1 << true << false;
        QTest::newRow("tray icon off") << 0 << true << true;
        QTest::newRow("tray icon greyed") << 2 << true << true;
        QTest::newRow("tray icon on, no tray on the desktop") << 1 << false << true;
    }
    void minimisedStripTaskBarState()
    {
        QFETCH(int, trayIcon);
        QFETCH(bool, desktopHasATray);
        QFETCH(bool, listedWhenMinimised);
        SetSystemTrayForTesting(desktopHasATray);
        SetSetting(&SettingValues::SystrayIconOnOff, trayIcon);
        restart();
        QVERIFY(!m_window->listedInTaskBar());
        m_window->setWindowState(Qt::WindowMinimized);
        QCOMPARE(m_window->listedInTaskBar(), listedWhenMinimised);
        m_window->setWindowState(Qt::WindowNoState);
        QVERIFY(!m_window->listedInTaskBar());
        // The icon switched off while the strip is minimised: listed at once.
        m_window->setWindowState(Qt::WindowMinimized);
        m_window->trayIcon()->setShown(false);
        QVERIFY(m_window->listedInTaskBar());
    }

    // Hide When Minimized never hides the strip without a tray icon to bring it back.
    void hidingNeedsATrayIcon_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("icon off") << "off";
        QTest::newRow("no tray on the desktop") << "no tray";
        QTest::newRow("icon switched off while hidden") << "switched off";
    }
    void hidingNeedsATrayIcon()
    {
        QFETCH(QString, how);
        SetSystemTrayForTesting(how != QLatin1String("no tray"));
        SetSetting(&SettingValues::HideWhenMinimized, 1);
        TrayIcon *tray = m_window->trayIcon();
        if (how != QLatin1String("switched off")) {
            if (how == QLatin1String("off"))
                tray->setShown(false);
            tray->hideOrRestoreStrip();
            QTRY_VERIFY(m_window->windowState() & Qt::WindowMinimized);
            QVERIFY(m_window->isVisible());
        } else {
            tray->hideOrRestoreStrip();
            QTRY_VERIFY(m_window->isHidden());
            SetSetting(&SettingValues::SystrayIconOnOff, 0);
            QTRY_VERIFY(m_window->isVisible());
            QVERIFY(m_window->windowState() & Qt::WindowMinimized);
        }
        QVERIFY(m_window->listedInTaskBar());
        QCOMPARE(Settings().HideWhenMinimized, 1);
    }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
