#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "ui/stripwindow.h"
#include "platform/soundeffects.h"

#include <QApplication>
#include <QScreen>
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
        Application::instance().StartApplication();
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
        if (m_main)
            m_main->close();
        delete m_main;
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
