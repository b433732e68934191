// Medians of the hot paths on the real main window:
//   orvane-bench                       offscreen
//   QT_QPA_PLATFORM=xcb orvane-bench   on a desktop, so repaints reach the X server
#include "app/application.h"
#include "model/handstate.h"
#include "model/programpaths.h"
#include "model/settingsstore.h"
#include "model/settingstable.h"
#include "platform/soundeffects.h"
#include "platform/waveplayer.h"
#include "ui/background.h"
#include "ui/cardimage.h"
#include "ui/deckview.h"
#include "ui/playpanel.h"
#include "ui/stripwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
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

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Release(CardImage *card, Qt::MouseButton button)
{
    const QPointF inside(card->width() / 2.0, card->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, card->mapToGlobal(inside), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(card, &release);
}

// A play in a game, to its card and the panel painted, against a mark (the
// plain tracker's click, the card alone painted), alternating; then a whole
// hand entered and taken back, per step, in a game and in Free.
void PlayTimings(StripWindow *window)
{
    CardTracker &cards = window->cards();
    SetSetting(&SettingValues::CardLayout, 0);
    window->resize(200, 900);
    SetSetting(&SettingValues::Game, static_cast<int>(Game::Hearts));
    QApplication::processEvents();
    CardImage *played = window->deck().card(CardGroup::Clubs, 0);
    CardImage *marked = window->deck().card(CardGroup::Hearts, 5);
    std::vector<double> plays, marks;
    QElapsedTimer timer;
    for (int i = 0; i < 400; ++i) {
        if (i % 2 == 0) {
            timer.start();
            Release(played, Qt::LeftButton);
            played->repaint();
            window->playPanel().repaint();
            plays.push_back(timer.nsecsElapsed() / 1e6);
            cards.history().undo();
        } else {
            timer.start();
            Release(marked, Qt::RightButton);
            marked->repaint();
            marks.push_back(timer.nsecsElapsed() / 1e6);
        }
        QApplication::processEvents();
    }
    Report("play to card and panel painted (Hearts)", Median(plays), 2);
    Report("mark to card painted (reference)", Median(marks), 2);
    std::printf("%-46s %7.2fx\n", "play / mark", Median(plays) / Median(marks));

    // 52 plays then 52 undos, the panel following each; Free clears the same cards.
    QList<CardImage *> hand;
    for (CardId card : AllCards())
        if (card.group != CardGroup::Jokers)
            hand.append(window->deck().card(card.group, card.rank));
    std::vector<double> inGame, inFree;
    for (int round = 0; round < 10; ++round) {
        for (Game game : {Game::Hearts, Game::Free}) {
            SetSetting(&SettingValues::Game, static_cast<int>(game));
            SetSetting(&SettingValues::Deck, 52);
            QApplication::processEvents();
            timer.start();
            for (CardImage *card : hand)
                Release(card, Qt::LeftButton);
            for (int i = 0; i < hand.size(); ++i)
                cards.history().undo();
            QApplication::processEvents();
            (game == Game::Free ? inFree : inGame).push_back(timer.nsecsElapsed() / 1e6 / (2 * hand.size()));
        }
    }
    Report("whole hand entered and undone, per step (Hearts)", Median(inGame), 2);
    Report("whole deck cleared and undone, per step (Free)", Median(inFree), 2);
    std::printf("%-46s %7.2fx\n", "game / Free", Median(inGame) / Median(inFree));
    SetSetting(&SettingValues::Game, static_cast<int>(Game::Free));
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
    PlayTimings(window);

    // The hand's state file is written off the click path: a click with the
    // keeper following the tracker against one without, alternating.
    delete window->findChild<HandKeeper *>();
    const QString statePath = home.filePath(QStringLiteral("state/hand.json"));
    std::vector<double> kept, bare;
    QElapsedTimer clock;
    for (int i = 0; i < 400; ++i) {
        std::unique_ptr<HandKeeper> keeper;
        if (i % 2 == 0)
            keeper = std::make_unique<HandKeeper>(window->cards(), statePath);
        clock.start();
        Release(card, Qt::LeftButton);
        card->repaint();
        (keeper ? kept : bare).push_back(clock.nsecsElapsed() / 1e6);
        QApplication::processEvents();
    }
    Report("click to repaint, hand state kept", Median(kept), 16);
    Report("click to repaint, no state kept (before)", Median(bare), 16);
    std::printf("%-46s %7.2fx\n", "kept / before", Median(kept) / Median(bare));
    return 0;
}
