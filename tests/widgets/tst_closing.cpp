#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "platform/sound/soundeffects.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/deckview.h"
#include "ui/common/shrinkingclose.h"
#include "ui/strip/stripwindow.h"

#include <QAbstractEventDispatcher>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <functional>

namespace {

// Counts the steps the shrinking close paints, and runs a probe at the first.
class ShrinkWatcher : public QObject {
public:
    explicit ShrinkWatcher(QWidget *window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    int steps = 0;
    std::function<void()> atFirstStep;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_window && !m_window->mask().isEmpty()) {
            if (++steps == 1 && atFirstStep)
                atFirstStep();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

// The timers running on a window and everything in it, in milliseconds.
QList<int> RunningTimers(QObject *window)
{
    QList<int> intervals;
    QList<QObject *> objects = window->findChildren<QObject *>();
    objects.append(window);
    for (QObject *object : objects)
        for (const QAbstractEventDispatcher::TimerInfo &timer :
             QAbstractEventDispatcher::instance()->registeredTimers(object))
            intervals.append(timer.interval);
    return intervals;
}

} // namespace

class TestClosing : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    QPointer<StripWindow> m_window;

    QStringList sounds() const
    {
        QStringList names;
        for (const RecordingPlayer::Play &play : m_player.plays)
            names.append(QFileInfo(play.path).fileName());
        return names;
    }

private slots:
    void init()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::SplashOnOff, 0);
        SetSetting(&SettingValues::TipsOnOff, 0);
        SetSetting(&SettingValues::ShrinkWindow, 1);
        SetSetting(&SettingValues::SoundOnOff, 1);
        m_player = RecordingPlayer();
        SetWavePlayer(&m_player);
        Application::instance().start();
        m_window = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        m_player.holdEnds = false;
        m_player.endPlay();
        if (m_window && !IsUnloading(m_window)) {
            m_window->close();
            QTRY_VERIFY(!m_window || IsUnloading(m_window));
        }
        delete m_window;
        SetWavePlayer(nullptr);
    }

    // A window kept centred must not be moved while it shrinks away.
    void centringStopsBeforeTheShrink()
    {
        SetSetting(&SettingValues::keepCentred, 1);
        StripWindow *w = m_window;
        QSignalSpy closed(w, &StripWindow::closed);
        ShrinkWatcher watcher(w);
        QPoint movedTo, afterwards;
        watcher.atFirstStep = [&] {
            w->move(10, 20);
            movedTo = w->pos();
            QCoreApplication::processEvents();
            afterwards = w->pos();
        };
        w->close();
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(watcher.steps > 1);
        // Give or take the frame the platform reports once the frame hint is gone.
        QVERIFY2((afterwards - movedTo).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("moved to %1,%2, then at %3,%4")
                                .arg(movedTo.x())
                                .arg(movedTo.y())
                                .arg(afterwards.x())
                                .arg(afterwards.y())));
    }

    // The exit sound is heard to its end before the window starts to shrink;
    // meanwhile the window takes no clicks and further close requests change
    // nothing, and the program hears of the unload once, when the window is gone.
    void theExitSoundEndsBeforeTheShrink()
    {
        m_player.holdEnds = true;
        QPointer<StripWindow> w = m_window;
        QSignalSpy closed(w, &StripWindow::closed);
        ShrinkWatcher watcher(w);
        w->close();
        QCOMPARE(sounds(), QStringList{"close.wav"});
        QVERIFY(m_player.plays[0].wait);

        QTest::mouseClick(w->deck().card(CardGroup::Hearts, 3), Qt::LeftButton);
        QVERIFY(!w->close());
        QCOMPARE(sounds(), QStringList{"close.wav"});
        QVERIFY(w->isVisible());
        QVERIFY(w->mask().isEmpty());
        QCOMPARE(closed.size(), 0);

        m_player.endPlay();
        QTRY_VERIFY(watcher.steps > 0);
        QCOMPARE(closed.size(), 0);
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(watcher.steps > 1);
        QVERIFY(!w || w->isHidden()); // gone by now, or going
        QCOMPARE(sounds(), QStringList{"close.wav"});
    }

    // While the window shrinks, clicks and close requests are absorbed.
    void theShrinkTakesNoInput()
    {
        StripWindow *w = m_window;
        QSignalSpy closed(w, &StripWindow::closed);
        ShrinkWatcher watcher(w);
        bool closedMeanwhile = true;
        watcher.atFirstStep = [&] {
            QTest::mouseClick(w->deck().card(CardGroup::Spades, 0), Qt::LeftButton);
            QTest::keyClick(w, Qt::Key_Escape);
            closedMeanwhile = w->close();
        };
        w->close();
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(watcher.steps > 1);
        QVERIFY(!closedMeanwhile);
        QCOMPARE(sounds(), QStringList{"close.wav"});
    }

    // Closed by its close box or by Exit (the tray icon's menu is the File menu),
    // the strip stays while the exit sound plays, however long the sound takes,
    // with no clock running for it, and goes the moment the sound's own end is
    // reported.
    void theStripGoesAtTheExitSoundsOwnEnd_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("close box") << false;
        QTest::newRow("Exit, as in the tray icon's menu") << true;
    }
    void theStripGoesAtTheExitSoundsOwnEnd()
    {
        QFETCH(bool, byExit);
        SetSetting(&SettingValues::ShrinkWindow, 0);
        m_player.holdEnds = true;
        QPointer<StripWindow> w = m_window;
        QSignalSpy closed(w, &StripWindow::closed);
        if (byExit)
            w->menus().exitAction->trigger();
        else
            QVERIFY(!w->close());
        QCOMPARE(sounds(), QStringList{"close.wav"});
        QVERIFY(m_player.plays[0].wait);
        QCoreApplication::processEvents();
        QVERIFY(w->isVisible());
        QCOMPARE(closed.size(), 0);
        // Nothing waits by the clock: no timer of a second or more.
        for (int interval : RunningTimers(w))
            QVERIFY2(interval < 1000, qPrintable(QString::number(interval)));

        m_player.endPlay();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!w || w->isHidden());
        QCOMPARE(sounds(), QStringList{"close.wav"});
    }

    // Without the shrink and without a sound, the window goes at once.
    void withNothingToWaitForTheWindowGoesAtOnce()
    {
        SetSetting(&SettingValues::ShrinkWindow, 0);
        SetSetting(&SettingValues::SoundOnOff, 0);
        QSignalSpy closed(m_window.data(), &StripWindow::closed);
        QVERIFY(m_window->close());
        QCOMPARE(closed.size(), 1);
        QVERIFY(m_player.plays.isEmpty());
    }
};

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
