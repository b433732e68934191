// Medians of the hot paths on the real main window:
//   orvane-bench                       offscreen
//   QT_QPA_PLATFORM=xcb orvane-bench   on a desktop, so repaints reach the X server
#include "app/application.h"
#include "model/hand/handstate.h"
#include "model/watch/learnedfaces.h"
#include "model/games/holdings.h"
#include "model/base/programpaths.h"
#include "model/settings/settingsstore.h"
#include "model/settings/settingstable.h"
#include "model/watch/tablewatch.h"
#include "platform/sound/soundeffects.h"
#include "platform/sound/waveplayer.h"
#include "ui/pictures/background.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/deckview.h"
#include "ui/play/playpanel.h"
#include "ui/strip/stripwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>
#include <cstdio>
#include <vector>

namespace {

// The Hearts play's median, the reference of the holders' figures.
double HeartsPlayMs = 0;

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
    HeartsPlayMs = Median(plays);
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

// Who holds what after every play of a whole Bridge hand, the hardest case:
// the user's thirteen cards marked, dummy's shown after the lead, a random
// deal played legally (so voids come), View > Holders on. Each play is timed
// to its card, the panel and every card's letter painted; the worst position's
// median is the figure. The Hearts play above, with nothing marked, is the reference.
void HoldersTimings(StripWindow *window, double reference)
{
    CardTracker &cards = window->cards();
    SetSetting(&SettingValues::Game, static_cast<int>(Game::Bridge));
    SetSetting(&SettingValues::ShowHolders, 1);
    QApplication::processEvents();
    std::mt19937 random(27);
    QList<CardId> deck;
    for (CardId card : AllCards())
        if (card.group != CardGroup::Jokers)
            deck.append(card);
    std::shuffle(deck.begin(), deck.end(), random);
    std::array<QList<CardId>, 4> held;
    for (int i = 0; i < 52; ++i)
        held[i / 13].append(deck[i]);
    HandRecord hand = cards.hand();
    hand.contract = ParseContract(u"4S E"); // West is dummy, the user (South) leads
    hand.firstLeader = South;
    const std::array<QList<CardId>, 4> dealt = held;
    while (hand.plays.size() < 52) {
        const HandAnalysis a = Analyse(hand);
        QList<CardId> legal;
        if (const Trick *trick = a.current())
            for (CardId card : held[a.toPlay])
                if (hand.rules().follows(card) == hand.rules().follows(trick->cards.first()))
                    legal.append(card);
        if (legal.isEmpty())
            legal = held[a.toPlay];
        const CardId card = legal[random() % legal.size()];
        held[a.toPlay].removeOne(card);
        hand.plays.append(card);
    }
    const QList<CardId> plays = hand.plays;
    std::vector<std::vector<double>> times(52);
    for (int round = 0; round < 20; ++round) {
        cards.newHand(QStringLiteral("New Hand"));
        HandRecord start = cards.hand();
        start.contract = ParseContract(u"4S E");
        start.firstLeader = South;
        cards.changeHand(start, QStringLiteral("Contract"));
        for (CardId card : dealt[South])
            Release(window->deck().card(card), Qt::RightButton);
        QApplication::processEvents();
        QElapsedTimer timer;
        for (int i = 0; i < 52; ++i) {
            CardImage *image = window->deck().card(plays[i]);
            timer.start();
            Release(image, Qt::LeftButton);
            image->repaint();
            window->playPanel().repaint();
            for (CardId card : AllCards())
                if (window->deck().card(card)->isVisible())
                    window->deck().card(card)->repaint();
            times[i].push_back(timer.nsecsElapsed() / 1e6);
            if (i == 0) {
                HandRecord shown = cards.hand();
                shown.dummyCards = dealt[West];
                cards.changeHand(shown, QStringLiteral("Dummy"));
            }
            QApplication::processEvents();
        }
    }
    double worst = 0;
    int at = 0;
    for (int i = 0; i < 52; ++i)
        if (Median(times[i]) > worst)
            worst = Median(times[i]), at = i + 1;
    const QByteArray label = "holders: worst play of a hand (play " + QByteArray::number(at) + ")";
    Report(label.constData(), worst, 2);
    std::printf("%-46s %7.2fx\n", "worst holders play / Hearts play", worst / reference);
    // The reasoning alone, in the same worst position.
    HandRecord position = cards.hand();
    position.plays = plays.mid(0, at);
    QList<CardId> mine;
    for (CardId card : dealt[South])
        if (!position.played(card))
            mine.append(card);
    const HandAnalysis analysis = Analyse(position);
    Report("holders: the reasoning alone, that position",
           MedianMs(400, [&] { WorkOutHoldings(position, analysis, mine); }), 2);
    SetSetting(&SettingValues::ShowHolders, 0);
    // A fresh hand, or the change of game would ask first.
    cards.newHand(QStringLiteral("New Hand"));
    SetSetting(&SettingValues::Game, static_cast<int>(Game::Free));
}

// Who holds what after every play of a whole Doppelkopf hand, each face in
// play twice: the user's (South's) twelve cards marked copy by copy, a random
// deal played legally, View > Holders on. As above, each play is timed to its
// card, the panel and every card's letter painted; the worst position's median
// is the figure, beside the Hearts play of the same run.
void DoppelkopfHoldersTimings(StripWindow *window, double reference)
{
    CardTracker &cards = window->cards();
    SetSetting(&SettingValues::Game, static_cast<int>(Game::Doppelkopf));
    SetSetting(&SettingValues::ShowHolders, 1);
    QApplication::processEvents();
    std::mt19937 random(31);
    QList<CardId> deck;
    for (CardId card : AllCards())
        if (InDeck(card, 24) && card.group != CardGroup::Jokers)
            deck << card << card;
    std::shuffle(deck.begin(), deck.end(), random);
    std::array<QList<CardId>, 4> held;
    for (int i = 0; i < 48; ++i)
        held[i / 12].append(deck[i]);
    const std::array<QList<CardId>, 4> dealt = held;
    HandRecord hand = cards.hand();
    hand.firstLeader = West;
    while (hand.plays.size() < 48) {
        const HandAnalysis a = Analyse(hand);
        QList<CardId> legal;
        if (const Trick *trick = a.current())
            for (CardId card : held[a.toPlay])
                if (hand.rules().follows(card) == hand.rules().follows(trick->cards.first()))
                    legal.append(card);
        if (legal.isEmpty())
            legal = held[a.toPlay];
        const CardId card = legal[random() % legal.size()];
        held[a.toPlay].removeOne(card);
        hand.plays.append(card);
    }
    const QList<CardId> plays = hand.plays;
    std::vector<std::vector<double>> times(48);
    for (int round = 0; round < 20; ++round) {
        cards.newHand(QStringLiteral("New Hand"));
        HandRecord start = cards.hand();
        start.firstLeader = West;
        cards.changeHand(start, QStringLiteral("First Lead"));
        for (CardId card : dealt[South])
            Release(window->deck().card(card), Qt::RightButton);
        QApplication::processEvents();
        QElapsedTimer timer;
        for (int i = 0; i < 48; ++i) {
            CardImage *image = window->deck().card(plays[i]);
            timer.start();
            Release(image, Qt::LeftButton);
            image->repaint();
            window->playPanel().repaint();
            for (CardId card : AllCards())
                if (window->deck().card(card)->isVisible())
                    window->deck().card(card)->repaint();
            times[i].push_back(timer.nsecsElapsed() / 1e6);
            QApplication::processEvents();
        }
    }
    double worst = 0;
    int at = 0;
    for (int i = 0; i < 48; ++i)
        if (Median(times[i]) > worst)
            worst = Median(times[i]), at = i + 1;
    const QByteArray label = "holders: worst Doppelkopf play (play " + QByteArray::number(at) + ")";
    Report(label.constData(), worst, 2);
    std::printf("%-46s %7.2fx\n", "worst Doppelkopf play / Hearts play", worst / reference);
    HandRecord position = cards.hand();
    position.plays = plays.mid(0, at);
    QList<CardId> mine = dealt[South];
    // The user's copies not yet played: what South played leaves South's hand.
    const HandAnalysis analysis = Analyse(position);
    for (const Trick &trick : analysis.tricks)
        for (int i = 0; i < trick.cards.size(); ++i)
            if (trick.seatOf(i, 4) == South)
                mine.removeOne(trick.cards[i]);
    Report("holders: Doppelkopf reasoning alone, that position",
           MedianMs(400, [&] { WorkOutHoldings(position, analysis, mine); }), 2);
    SetSetting(&SettingValues::ShowHolders, 0);
    cards.newHand(QStringLiteral("New Hand"));
    SetSetting(&SettingValues::Game, static_cast<int>(Game::Free));
}

// The table watcher's look at a 600 x 400 trick area where a card came to rest,
// with a whole deck's faces learned, against a plain copy of the same area
// (what reading it costs at the least), the two alternating.
void WatchTimings()
{
    TableVisionModule *module = LoadTableVision();
    if (!module) {
        std::printf("table watcher: the vision module is not there\n");
        return;
    }
    const std::unique_ptr<TableVision> vision = module->createVision();
    const QSize cardSize(80, 112);
    const auto face = [&](CardId card) {
        QImage image(cardSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(card.group == CardGroup::Hearts || card.group == CardGroup::Diamonds ? Qt::red : Qt::black);
        p.drawRect(image.rect().adjusted(0, 0, -1, -1));
        // Rank over suit letter in the corner index, where the watcher tells look-alikes apart.
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(6, 6, 16, 40), Qt::AlignLeft | Qt::AlignTop, CardCode(card).split(QString()).join('\n').trimmed());
        for (int pip = 0; pip <= card.rank; ++pip)
            p.drawEllipse(QRect(12 + (pip % 3) * 20, 24 + (pip / 3) * 16, 10, 10));
        return image;
    };
    QImage felt(600, 400, QImage::Format_RGB32);
    std::mt19937 noise(3);
    for (int y = 0; y < felt.height(); ++y)
        for (int x = 0; x < felt.width(); ++x)
            felt.setPixel(x, y, qRgb(30, 90 + int(noise() % 24), 50));
    QTemporaryDir folder;
    LearnedFaces faces(folder.path(), QStringLiteral("bench"));
    for (const CardId card : AllCards())
        if (InDeck(card, 52))
            faces.learn(cardSize, card, face(card));
    const auto measure = [&](const char *label, LearnedFaces &learned, const QImage &shown, CardId played) {
        QImage withCard = felt;
        QPainter(&withCard).drawImage(QPoint(260, 144), shown);
        // The area as the X server hands it over: part of a larger window.
        QImage window(1000, 700, QImage::Format_RGB32);
        QPainter(&window).drawImage(QPoint(200, 150), withCard);
        CardTracker cards;
        HandRecord hand = NewHandRecord(Game::Hearts, South);
        cards.startGame(hand, 52);
        std::vector<double> looks, copies;
        int entered = 0;
        QElapsedTimer clock;
        // One watch, as while watching: the card comes, and goes with its trick.
        TableWatch watch(cards, *vision, learned);
        QObject::connect(&watch, &TableWatch::enter, [&](CardId card) {
            entered += card == played;
            cards.play(card);
        });
        watch.look(felt);
        for (int i = 0; i < 200; ++i) {
            if (i % 2 == 0) {
                clock.start();
                watch.look(withCard);
                looks.push_back(clock.nsecsElapsed() / 1e6);
                cards.history().undo();
                watch.look(felt);
            } else {
                clock.start();
                const QImage area = window.copy(200, 150, 600, 400);
                copies.push_back(clock.nsecsElapsed() / 1e6);
            }
        }
        Report(label, Median(looks), 5);
        Report("watcher: a plain copy of that area (reference)", Median(copies), 5);
        std::printf("%-46s %7.2fx   (the card read and entered %d times of 100)\n", "look / copy",
                    Median(looks) / Median(copies), entered);
    };
    measure("watcher: a look at 600x400, 52 faces learned", faces, face({CardGroup::Hearts, 9}), {CardGroup::Hearts, 9});
    // Nothing learned: the card named from its corner alone, a deck the reader never saw.
    QTemporaryDir none;
    LearnedFaces unlearned(none.path(), QStringLiteral("bench"));
    const QImage unseen = QImage(QStringLiteral(ORVANE_SOURCE_DIR "/tests/data/reader/QS-120.png")).convertToFormat(QImage::Format_RGB32);
    // At 0.9, where the reader names this card: the cost of a read that names one.
    vision->setReaderThresholdForTesting(0.9);
    measure("watcher: a look at 600x400, read by the corner", unlearned, unseen, {CardGroup::Spades, 10});
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // Nor the user's hand: a run cut short would leave its hand for the next start.
    qputenv("XDG_STATE_HOME", home.path().toUtf8());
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
    HoldersTimings(window, HeartsPlayMs);
    DoppelkopfHoldersTimings(window, HeartsPlayMs);
    WatchTimings();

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
