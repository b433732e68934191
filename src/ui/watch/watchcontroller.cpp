#include "ui/watch/watchcontroller.h"

#include "model/hand/cardtracker.h"
#include "model/base/diagnostics.h"
#include "model/watch/learnedfaces.h"
#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "model/watch/tablevision.h"
#include "model/watch/tablewatch.h"
#include "platform/desktop/screens.h"
#include "ui/play/playpanel.h"
#include "ui/common/secondarywindow.h"
#include "ui/watch/tablepicker.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QRegion>
#include <QTimer>

namespace {
// A menu's window takes a moment to leave the screen after its command ran.
constexpr int MenuGoneMs = 200;

QString &FacesRoot()
{
    static QString root;
    return root;
}

// How long the rectangle watched is shown when watching starts.
constexpr int FlashMs = 1500;

// The rectangle watched, framed on the screen for a moment: the user sees what
// was taken. Clicks go through it to the game.
class AreaFlash : public QWidget {
    static constexpr int FrameWidth = 4;

public:
    explicit AreaFlash(const QRect &logical)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                               | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("watchedAreaFlash"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        setGeometry(logical.adjusted(-3, -3, 3, 3));
        // Without a compositor a translucent window shows black: only the frame is the window.
        setMask(QRegion(rect()) - QRegion(rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth)));
        QTimer::singleShot(FlashMs, this, &QWidget::close);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(255, 200, 0), 3));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

QAction *NewAction(QMenu *menu, const char *name, TextId caption)
{
    auto *action = menu->addAction(ResString(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
} // namespace

void WatchController::SetFacesRootForTesting(const QString &root)
{
    FacesRoot() = root;
}

WatchController::WatchController(QWidget *strip, QMenu *gameMenu, CardTracker &cards, PlayPanel *panel)
    : QObject(strip), m_strip(strip), m_cards(cards), m_panel(panel)
{
    gameMenu->addSeparator();
    watchAction = NewAction(gameMenu, "watchTableAction", TextId::WatchTableItem);
    stopAction = NewAction(gameMenu, "stopWatchingAction", TextId::StopWatchingItem);
    forgetAction = NewAction(gameMenu, "forgetCardsAction", TextId::ForgetCardsItem);
    connect(watchAction, &QAction::triggered, this, &WatchController::pick);
    connect(stopAction, &QAction::triggered, this, [this] {
        stop();
        // Stopped by the user: the next start does not offer it again.
        ProgramSettings::instance().setText(&SettingValues::WatchClass, QString());
    });
    connect(forgetAction, &QAction::triggered, this, &WatchController::forget);
    // Asking the X server about its extensions waits for it: done when the menu opens, not at the start.
    connect(gameMenu, &QMenu::aboutToShow, this, [this] {
        m_support = TableCaptureSupport();
        follow();
    });
    connect(&m_cards, &CardTracker::handChanged, this, &WatchController::follow);
    follow();
}

WatchController::~WatchController()
{
    // The capture lets the window go before the watch it feeds.
    m_capture.reset();
}

// Watching needs an X11 display with the extensions that read a window's own
// pixels. In a game a card seen is the play of the seat whose turn it is; in
// Free it is cleared.
void WatchController::follow()
{
    const CaptureSupport support = m_support.value_or(CaptureSupport::Ready);
    QString why;
    if (support == CaptureSupport::NoX11)
        why = ResString(TextId::WatchNeedsX11);
    else if (support == CaptureSupport::NoExtensions)
        why = ResString(TextId::WatchNeedsExtensions);
    watchAction->setEnabled(why.isEmpty() && !m_picker);
    watchAction->setToolTip(why);
    watchAction->setStatusTip(why);
    stopAction->setVisible(watching());
    const QString program = watching() ? m_program : Settings().WatchClass;
    forgetAction->setEnabled(!program.isEmpty() && support == CaptureSupport::Ready);
}

void WatchController::pick()
{
    if (m_picker)
        return;
    stop();
    m_picker = new TablePicker(GameWindows());
    connect(m_picker, &TablePicker::picked, this, [this](const GameWindow &window, const QRect &area) {
        if (watch(window, area)) {
            ProgramSettings &settings = ProgramSettings::instance();
            settings.setText(&SettingValues::WatchClass, window.windowClass);
            settings.set(&SettingValues::WatchLeft, area.x());
            settings.set(&SettingValues::WatchTop, area.y());
            settings.set(&SettingValues::WatchWidth, area.width());
            settings.set(&SettingValues::WatchHeight, area.height());
        }
    });
    connect(m_picker, &QObject::destroyed, this, &WatchController::follow);
    // The still picture of the screen is taken once the menu that asked for it is gone from it.
    QTimer::singleShot(MenuGoneMs, m_picker, &TablePicker::start);
    follow();
}

bool WatchController::watch(const GameWindow &window, const QRect &area)
{
    stop();
    TableVisionModule *module = LoadTableVision();
    if (!module) {
        ShowOkMessage(m_strip, ResString(TextId::WatchNoVision), ResString(TextId::WatchTitle));
        return false;
    }
    auto capture = std::make_unique<TableCapture>(window.id, area);
    if (!capture->start()) {
        ShowOkMessage(m_strip, ResString(TextId::WatchCannotRead).arg(window.windowClass), ResString(TextId::WatchTitle));
        return false;
    }
    qCInfo(lcWatch).noquote() << "Watching" << window.windowClass << "at" << capture->area();
    m_program = window.windowClass;
    m_vision = module->createVision();
    m_faces = std::make_unique<LearnedFaces>(FacesRoot().isEmpty() ? LearnedFaces::DefaultRoot() : FacesRoot(), m_program);
    m_watch = std::make_unique<TableWatch>(m_cards, *m_vision, *m_faces);
    connect(m_watch.get(), &TableWatch::enter, this, &WatchController::enter);
    connect(m_watch.get(), &TableWatch::knownChanged, this, &WatchController::showStatus);
    connect(m_watch.get(), &TableWatch::noted, this, &WatchController::note);
    connect(capture.get(), &TableCapture::still, m_watch.get(), &TableWatch::look);
    connect(capture.get(), &TableCapture::resized, this, [this] {
        m_watch->restart();
        note(ResString(TextId::WatchResized));
    });
    connect(capture.get(), &TableCapture::hidden, this, [this] { note(ResString(TextId::WatchHidden)); });
    connect(capture.get(), &TableCapture::gone, this, [this] {
        // Nothing entered is lost; the stored table is offered again when it comes back.
        stop();
        note(ResString(TextId::WatchWindowGone));
    });
    // The server's pixels in Qt's, as the table's screen scales them.
    const QRect shown = capture->area().translated(window.place.topLeft());
    const QPointF end = QPointF(shown.topLeft()) + QPointF(shown.width(), shown.height());
    (new AreaFlash(QRectF(LogicalFromNative(shown.topLeft()), LogicalFromNative(end)).toRect()))->show();
    m_capture = std::move(capture);
    showStatus();
    follow();
    emit watchingChanged();
    return true;
}

void WatchController::stop()
{
    if (!watching())
        return;
    m_capture.reset();
    m_watch.reset();
    m_faces.reset();
    m_vision.reset();
    showStatus();
    follow();
    emit watchingChanged();
}

void WatchController::showStatus()
{
    if (!m_watch) {
        m_panel->showWatching({}, {});
        return;
    }
    const int known = m_watch->known();
    const int deck = m_cards.deck();
    // A card the watch saw and cannot name: the user knows it waits for an entry.
    if (const int waiting = m_watch->waiting())
        m_panel->showWatching(ResString(TextId::WatchingWaitingLine).arg(known).arg(deck).arg(waiting),
                              ResString(TextId::WatchingWaitingSpoken).arg(m_program).arg(known).arg(deck).arg(waiting));
    else
        m_panel->showWatching(ResString(TextId::WatchingLine).arg(known).arg(deck),
                              ResString(TextId::WatchingSpoken).arg(m_program).arg(known).arg(deck));
}

void WatchController::note(const QString &text)
{
    m_panel->showNote(text);
}

void WatchController::forget()
{
    const QString program = watching() ? m_program : Settings().WatchClass;
    if (program.isEmpty())
        return;
    AskYesNoLater(m_strip, ResString(TextId::ForgetCardsQuestion).arg(program), ResString(TextId::WatchTitle),
                  [this, program](bool yes) {
                      if (!yes)
                          return;
                      if (watching() && program == m_program) {
                          m_faces->forget();
                          m_watch->forgotten();
                      } else {
                          LearnedFaces(FacesRoot().isEmpty() ? LearnedFaces::DefaultRoot() : FacesRoot(), program).forget();
                      }
                      showStatus();
                  });
}

void WatchController::offerAgain()
{
    const SettingValues &settings = Settings();
    const QRect area(settings.WatchLeft, settings.WatchTop, settings.WatchWidth, settings.WatchHeight);
    if (settings.WatchClass.isEmpty() || area.width() <= 0 || area.height() <= 0 || watching())
        return;
    m_support = TableCaptureSupport();
    follow();
    if (!watchAction->isEnabled())
        return;
    for (const GameWindow &window : GameWindows()) {
        if (window.windowClass != settings.WatchClass)
            continue;
        AskYesNoLater(m_strip, ResString(TextId::WatchAgainQuestion).arg(window.windowClass),
                      ResString(TextId::WatchTitle), [this, window, area](bool yes) {
                          if (yes)
                              watch(window, area);
                      });
        return;
    }
}
