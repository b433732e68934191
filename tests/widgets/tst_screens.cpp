#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "ui/common/mainmenus.h"
#include "ui/dialogs/splashwindow.h"
#include "ui/strip/stripwindow.h"
#include "ui/dialogs/tipwindow.h"
#include "platform/sound/soundeffects.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QtTest>

// Two screens side by side: "first" (640 x 480, the primary one) and "second"
// (1280 x 1024) to its right. The strip stands on the second one.

namespace {

QScreen *ScreenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

template <typename Window> Window *OpenWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *open = qobject_cast<Window *>(window); open && open->isVisible())
            return open;
    return nullptr;
}

QTextBrowser *HelpWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("FrmHelp") && window->isVisible())
            return static_cast<QTextBrowser *>(window);
    return nullptr;
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    QPointer<StripWindow> m_main;

private slots:
    void initTestCase()
    {
        SetWavePlayer(&m_player);
        QVERIFY(ScreenNamed(QStringLiteral("second")));
        QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("first"));
    }

    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::SplashOnOff, 0);
        SetSetting(&SettingValues::TipsOnOff, 0);
        SetSetting(&SettingValues::ShrinkWindow, 0);
        Application::instance().start();
        m_main = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QScreen *second = ScreenNamed(QStringLiteral("second"));
        m_main->move(second->geometry().left() + 100, 30);
        QTRY_COMPARE(m_main->screen(), second);
        m_main->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_main.data());
    }

    void cleanup()
    {
        if (QTextBrowser *help = HelpWindow())
            help->close();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<SplashWindow *>(window) || qobject_cast<TipWindow *>(window))
                window->close();
        if (m_main)
            m_main->close();
        delete m_main;
    }

    // The help opens beside the strip, never over it, and wholly inside the work
    // area of the strip's screen; on a screen too small for it, made smaller.
    void helpOpensBesideTheStrip_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QRect>("strip"); // client rectangle, relative to the screen
        QTest::addColumn<bool>("room");   // whether the help fits beside it
        QTest::newRow("docked left on the second screen") << "second" << QRect(0, 0, 133, 900) << true;
        QTest::newRow("docked right on the second screen") << "second" << QRect(1147, 0, 133, 900) << true;
        QTest::newRow("docked along the top of the second screen") << "second" << QRect(0, 0, 1280, 200) << true;
        QTest::newRow("left of the middle of the second screen") << "second" << QRect(300, 200, 200, 300) << true;
        QTest::newRow("docked left on the small first screen") << "first" << QRect(0, 0, 133, 470) << false;
    }
    void helpOpensBesideTheStrip()
    {
        QFETCH(QString, screen);
        QFETCH(QRect, strip);
        QFETCH(bool, room);
        QScreen *on = ScreenNamed(screen);
        m_main->setGeometry(strip.translated(on->geometry().topLeft()));
        QTRY_COMPARE(m_main->screen(), on);
        m_main->menus().helpContentsAction->trigger();
        QTextBrowser *help = HelpWindow();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        const QRect area = on->availableGeometry();
        QVERIFY2(area.contains(help->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(help->frameGeometry().x())
                                                                      .arg(help->frameGeometry().y())
                                                                      .arg(help->frameGeometry().width())
                                                                      .arg(help->frameGeometry().height())));
        // The window's own frame is the platform's, placed as the platform does.
        if (room)
            QVERIFY2(!help->geometry().intersects(m_main->frameGeometry()),
                     qPrintable(QStringLiteral("help at %1,%2 %3x%4 over the strip at %5,%6 %7x%8")
                                    .arg(help->frameGeometry().x())
                                    .arg(help->frameGeometry().y())
                                    .arg(help->frameGeometry().width())
                                    .arg(help->frameGeometry().height())
                                    .arg(m_main->frameGeometry().x())
                                    .arg(m_main->frameGeometry().y())
                                    .arg(m_main->frameGeometry().width())
                                    .arg(m_main->frameGeometry().height())));
    }

    // The splash screen and the tip of the day come up centred on the strip's
    // screen, not on the primary one: at the start, and from the menus.
    void splashAndTipComeUpOnTheStripsScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("atStart");
        QTest::newRow("splash at the start") << "splash" << true;
        QTest::newRow("tip at the start") << "tip" << true;
        QTest::newRow("splash from the menu") << "splash" << false;
        QTest::newRow("tip from the menu") << "tip" << false;
    }
    void splashAndTipComeUpOnTheStripsScreen()
    {
        QFETCH(QString, window);
        QFETCH(bool, atStart);
        QScreen *second = ScreenNamed(QStringLiteral("second"));
        const bool splash = window == QLatin1String("splash");
        if (atStart) {
            // The strip's place, saved on the second screen, is where the next start puts it.
            m_main->close();
            QTRY_VERIFY(!m_main);
            SetSetting(&SettingValues::stripLeft, (second->geometry().left() + 100) * 15);
            SetSetting(&SettingValues::stripTop, 30 * 15);
            SetSetting(splash ? &SettingValues::SplashOnOff : &SettingValues::TipsOnOff, 1);
            Application::instance().start();
            m_main = Application::instance().mainWindow();
            QVERIFY(QTest::qWaitForWindowExposed(m_main));
            QCOMPARE(m_main->screen(), second);
        } else if (splash) {
            m_main->menus().splashAction->trigger();
        } else {
            m_main->menus().tipsAction->trigger();
        }
        QWidget *shown = splash ? static_cast<QWidget *>(OpenWindow<SplashWindow>())
                                : static_cast<QWidget *>(OpenWindow<TipWindow>());
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->screen(), second);
        // Give or take the frame the platform adds around a dialog.
        const QPoint off = shown->frameGeometry().center() - second->geometry().center();
        QVERIFY2(off.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2 off").arg(off.x()).arg(off.y())));
    }

    // A display change fits the strip into the work area of the screen that
    // holds it; a change of another screen leaves it alone.
    void displayChangesFollowTheStripsScreen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("height"); // client pixels before the change
        QTest::addColumn<bool>("fitted");
        QTest::newRow("work area of the strip's screen") << "second" << 1100 << true;
        QTest::newRow("work area of another screen") << "first" << 700 << false;
        QTest::newRow("a screen added") << "added" << 1100 << true;
        QTest::newRow("a screen removed") << "removed" << 1100 << true;
    }
    void displayChangesFollowTheStripsScreen()
    {
        QFETCH(QString, change);
        QFETCH(int, height);
        QFETCH(bool, fitted);
        QScreen *first = ScreenNamed(QStringLiteral("first"));
        QScreen *second = ScreenNamed(QStringLiteral("second"));
        m_main->resize(m_main->width(), height);
        QTRY_COMPARE(m_main->height(), height);
        const QRect before = m_main->frameGeometry();

        // The offscreen screens never change size: the notifications are sent as the system would.
        if (change == QLatin1String("second"))
            emit second->availableGeometryChanged(second->availableGeometry());
        else if (change == QLatin1String("first"))
            emit first->availableGeometryChanged(first->availableGeometry());
        else if (change == QLatin1String("added"))
            emit qApp->screenAdded(first);
        else
            emit qApp->screenRemoved(first);

        if (fitted) {
            const QRect area = second->availableGeometry();
            QTRY_COMPARE(m_main->frameGeometry().height(), area.height());
            QCOMPARE(m_main->frameGeometry().top(), area.top());
            QCOMPARE(m_main->frameGeometry().left(), before.left());
            QCOMPARE(m_main->frameGeometry().width(), before.width());
        } else {
            QCoreApplication::processEvents();
            QCOMPARE(m_main->frameGeometry(), before);
        }
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
