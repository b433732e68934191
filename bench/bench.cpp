// Medians of the hot paths on the real main window:
//   orvane-bench                       offscreen
//   QT_QPA_PLATFORM=xcb orvane-bench   on a desktop, so repaints reach the X server
#include "app/application.h"
#include "model/programpaths.h"
#include "model/settingsstore.h"
#include "model/settingstable.h"
#include "platform/soundeffects.h"
#include "platform/waveplayer.h"
#include "ui/background.h"
#include "ui/cardimage.h"
#include "ui/deckview.h"
#include "ui/stripwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class SilentPlayer : public WavePlayer {
public:
    bool deviceAvailable() override { return false; }
    void play(const QString &, std::function<void()> finished) override
    {
        if (finished)
            finished();
    }
};

template <typename F> double MedianMs(int runs, F f)
{
    std::vector<double> times;
    times.reserve(runs);
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        f();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char *what, double ms, double goal)
{
    std::printf("%-46s median %7.3f ms   (goal < %g ms)\n", what, ms, goal);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    SilentPlayer silent;
    SetWavePlayer(&silent);
    LoadSettings();
    SetSetting(&SettingValues::SplashOnOff, 0);
    SetSetting(&SettingValues::TipsOnOff, 0);

    Application::instance().start();
    StripWindow *window = Application::instance().mainWindow();
    window->resize(133, 375);
    QApplication::processEvents();

    for (int layout = 0; layout < 4; ++layout) {
        SetSetting(&SettingValues::CardLayout, layout);
        const QByteArray label = "layOutCards, layout " + QByteArray::number(layout);
        Report(label.constData(), MedianMs(200, [&] { window->layOutCards(); }), 2);
    }

    SetSetting(&SettingValues::CardLayout, 2);
    window->resize(1920, 400);
    QApplication::processEvents();
    SetSetting(&SettingValues::backgroundStyle, 1);
    Report("PaintBackground 1920x400, gradient", MedianMs(100, [&] { window->paintBackground(); }), 8);
    SetSetting(&SettingValues::backgroundStyle, 2);
    for (int scale : {50, 400}) {
        SetSetting(&SettingValues::BackImageScale, scale);
        const QByteArray label = "PaintBackground 1920x400, tiles at " + QByteArray::number(scale);
        Report(label.constData(), MedianMs(100, [&] { window->paintBackground(); }), 8);
    }

    // A release over a card to its new picture painted.
    CardImage *card = window->deck().card(CardGroup::Hearts, 11);
    const QPointF inside(card->width() / 2.0, card->height() / 2.0);
    Report("card release to picture painted",
           MedianMs(200,
                    [&] {
                        QMouseEvent release(QEvent::MouseButtonRelease, inside, card->mapToGlobal(inside),
                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                        QApplication::sendEvent(card, &release);
                        card->repaint();
                    }),
           16);
    return 0;
}
