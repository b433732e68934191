#include "testsupport.h"

#include "app/application.h"
#include "ui/stripwindow.h"

#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// Notes, at every step the shrinking close paints, whether the main window's
// centring timer could still move the window.
class ShrinkSteps : public QObject {
public:
    explicit ShrinkSteps(StripWindow *window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    int steps = 0;
    bool timerRan = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_window && !m_window->mask().isEmpty()) {
            ++steps;
            timerRan = timerRan || m_window->positionTimer->isActive();
        }
        return false;
    }

private:
    QPointer<StripWindow> m_window;
};

} // namespace

class TestClosing : public QObject {
    Q_OBJECT

private slots:
    void init() { StartFromFirstRun(); }

    // A window kept centred must not be moved while it shrinks away.
    void centringStopsBeforeTheShrink()
    {
        Settings().SplashOnOff = 0;
        Settings().TipsOnOff = 0;
        Settings().ShrinkWindow = 1;
        Settings().FrmMainCentered = 1;
        Application::instance().StartApplication();
        QPointer<StripWindow> w = Application::instance().mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->positionTimer->isActive());
        ShrinkSteps watcher(w);
        w->close();
        QVERIFY(watcher.steps > 1);
        QVERIFY(!watcher.timerRan);
    }
};

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
