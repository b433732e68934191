#include "ui/stripwindow.h"

#include "model/diagnostics.h"
#include "model/programpaths.h"
#include "model/settingsstore.h"
#include "model/settingstable.h"
#include "model/stringtable.h"
#include "platform/desktopstate.h"
#include "platform/screens.h"
#include "platform/soundeffects.h"
#include "platform/topmost.h"
#include "ui/background.h"
#include "ui/cardimage.h"
#include "ui/cardkeyboard.h"
#include "ui/cardsleftview.h"
#include "ui/deckview.h"
#include "ui/helpwindow.h"
#include "ui/localise.h"
#include "ui/menupicture.h"
#include "ui/openwindows.h"
#include "ui/picturesets.h"
#include "ui/secondarywindow.h"
#include "ui/shrinkingclose.h"
#include "ui/trayicon.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Texts that name a step, each with the step or group where the language puts it.
constexpr int UndoStepText = 259, RedoStepText = 260, ResetGroupStep = 261;
// The menu pictures' names.
constexpr int MainMenuName = 280;
constexpr int CardMenuName = 214;

// A menu command as the history names it: "Clear Spades", "Reset All" ("Pik entfernen").
QString StepName(int submenu, const QAction *item)
{
    return ResString(ResetGroupStep + submenu).arg(item->text().remove(QLatin1Char('&')));
}

// "Undo" alone, or with the step it takes back: "Undo Clear Spades", "Rückgängig: Pik entfernen".
void NameHistoryAction(QAction *action, int bareText, int stepText, const QString &step)
{
    action->setText(step.isEmpty() ? ResString(bareText) : ResString(stepText).arg(step));
}
} // namespace

StripWindow::StripWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("StripWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_cards = new CardTracker(this);
    m_deck = new DeckView(this, *m_cards);
    TraceStartup("deck view built");
    m_menus = BuildMainMenus(this);
    TraceStartup("menus built");
    connect(m_deck, &DeckView::cardReleased, this, &StripWindow::cardReleased);
    for (int i = 0; i < 2; ++i) {
        auto *picture = new MenuPicture(this);
        picture->setObjectName(QStringLiteral("menuPictures(%1)").arg(i));
        picture->hide();
        connect(picture, &MenuPicture::menuRequested, this, [this, i](bool atPicture) { popUpMenu(i, atPicture); });
        menuPictures[i] = picture;
    }
    m_cardsLeft = new CardsLeftView(this, *m_cards);
    auto *keyboard = new CardKeyboard(this, *m_deck, {menuPictures[0], menuPictures[1]});
    connect(keyboard, &CardKeyboard::cardKeyed, this, &StripWindow::cardReleased);
    connect(keyboard, &CardKeyboard::menuKeyed, this, [this](int menu) { popUpMenu(menu, true); });
    ConnectMenus();
    m_layout = std::make_unique<DeckLayout>(*m_deck, menuPictures, m_cardsLeft);

    // A display change fits the active window into the work area of the screen that holds the strip.
    OnWorkAreaChange(this, [this] {
        FitActiveWindowToWorkArea(WorkAreaTwips(screen()));
        KeepCentred();
    });
    FollowSettings();
    ShowCardsLeft(Settings().ShowCardsLeft == 1);
    m_cards->setDeck(Settings().Deck);
    if (Settings().Opacity != 100)
        setWindowOpacity(Settings().Opacity / 100.0);
    Load();
    TraceStartup("main window loaded");
}

StripWindow::~StripWindow() = default;

// The strip owns its place on top and in the middle, its background, layout,
// deck, faces, opacity and screen edge: it follows their settings, whoever writes them.
void StripWindow::FollowSettings()
{
    connect(&ProgramSettings::instance(), &ProgramSettings::changed, this, [this](const SettingDef &setting) {
        if (setting.is(&SettingValues::alwaysOnTop))
            ApplyAlwaysOnTop(Settings().alwaysOnTop == 1);
        else if (setting.is(&SettingValues::keepCentred))
            KeepCentred();
        else if (setting.is(&SettingValues::CardLayout))
            FitWindowToLayout();
        else if (setting.is(&SettingValues::ShowCardsLeft))
            ShowCardsLeft(Settings().ShowCardsLeft == 1);
        else if (setting.is(&SettingValues::Deck))
            ChangeDeck(Settings().Deck);
        else if (setting.is(&SettingValues::FourColour))
            m_deck->RefreshCardPictures();
        else if (setting.is(&SettingValues::Opacity))
            setWindowOpacity(Settings().Opacity / 100.0);
        else if (setting.is(&SettingValues::ReserveEdge))
            KeepEdgeReserved();
        else if (setting.is(&SettingValues::backgroundStyle) || setting.is(&SettingValues::SolidBackColor)
                 || setting.is(&SettingValues::GradientStart) || setting.is(&SettingValues::GradientEnd)
                 || setting.is(&SettingValues::BackImage) || setting.is(&SettingValues::BackImageScale))
            PaintBackground();
    });
}

void StripWindow::Load()
{
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    m_trayIcon = new TrayIcon(this, m_menus.fileMenu);
    connect(m_trayIcon, &TrayIcon::shownChanged, this, &StripWindow::ShowTaskBarState);
    setWindowTitle(SettingsAppName);
}

void StripWindow::LoadMenuPictures()
{
    // The picture numbers come from the string table so a translation can swap them.
    const int mainMenu = static_cast<int>(std::nearbyint(LeadingNumber(ResString(217))));
    const int cardMenu = static_cast<int>(std::nearbyint(LeadingNumber(ResString(216))));
    menuPictures[0]->setPicture(BuiltInPicture(QStringLiteral(":/menu/%1").arg(mainMenu)));
    menuPictures[1]->setPicture(BuiltInPicture(QStringLiteral(":/menu/%1").arg(cardMenu)));
    menuPictures[0]->setToolTip(ResString(213));
    menuPictures[1]->setToolTip(ResString(214));
    menuPictures[0]->setAccessibleName(ResString(MainMenuName));
    menuPictures[1]->setAccessibleName(ResString(CardMenuName));
}

void StripWindow::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible && !m_contentShown)
        showContent();
}

// The window is mapped first, and its content drawn, named and shown right after,
// before the first frame: the window manager takes the window on meanwhile, instead
// of waiting for the card faces and for the screen reader bridge, which the first
// accessibility event of the program starts.
void StripWindow::showContent()
{
    m_contentShown = true;
    ResizeWork();
    setAccessibleName(SettingsAppName);
    LoadMenuPictures();
    m_deck->nameCards();
    m_cardsLeft->start();
    m_layout->showPictures();
    TraceStartup("main window content shown");
}

// Another deck puts every card back in play: asked first while any is cleared
// or marked; a No keeps the deck in play, and the setting with it.
void StripWindow::ChangeDeck(int deck)
{
    if (deck == m_cards->deck())
        return;
    const auto all = AllCards();
    const bool played =
        std::any_of(all.begin(), all.end(), [this](CardId card) { return m_cards->state(card) != CardState::Normal; });
    if (played && !AskYesNo(this, ResString(228), SettingsAppName)) {
        SetSetting(&SettingValues::Deck, m_cards->deck());
        return;
    }
    const bool docked = m_ready && isDocked(m_layout->shape(Settings().CardLayout));
    m_cards->setDeck(deck);
    relayout(docked);
}

// A strip that was docked stays docked, as long or short as its new grid;
// an undocked one fills its window again.
void StripWindow::relayout(bool wasDocked)
{
    if (!m_ready)
        return;
    ApplyLayout();
    if (wasDocked)
        FitWindowToLayout();
}

// The counts take their cells (and the band the grid adds for them) at once.
void StripWindow::ShowCardsLeft(bool shown)
{
    m_menus.cardsLeftAction->setChecked(shown);
    if (m_cardsLeft->isShown() == shown)
        return;
    const bool docked = m_ready && isDocked(m_layout->shape(Settings().CardLayout));
    m_cardsLeft->setShown(shown);
    relayout(docked);
}

// Undo and redo at the card menu's top, and their keys while the strip is active.
void StripWindow::AddHistoryCommands()
{
    QUndoStack &history = m_cards->history();
    m_undoAction = history.createUndoAction(this, ResString(222));
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = history.createRedoAction(this, ResString(223));
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(&history, &QUndoStack::undoTextChanged, m_undoAction,
            [this](const QString &step) { NameHistoryAction(m_undoAction, 222, UndoStepText, step); });
    connect(&history, &QUndoStack::redoTextChanged, m_redoAction,
            [this](const QString &step) { NameHistoryAction(m_redoAction, 223, RedoStepText, step); });
    QMenu *menu = m_menus.cardMenu;
    QAction *first = menu->actions().value(0);
    menu->insertAction(first, m_undoAction);
    menu->insertAction(first, m_redoAction);
    menu->insertSeparator(first);
    addAction(m_undoAction);
    addAction(m_redoAction);
    // Taken back or done again, a step sounds like a click.
    for (QAction *action : {m_undoAction, m_redoAction})
        connect(action, &QAction::triggered, this, [] { PlaySoundEffect(SoundCard); });
}

void StripWindow::ConnectMenus()
{
    const MainMenus &m = m_menus;
    AddHistoryCommands();
    connect(m.cardsLeftAction, &QAction::triggered, this,
            [](bool checked) { SetSetting(&SettingValues::ShowCardsLeft, checked ? 1 : 0); });
    connect(m.exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m.alwaysOnTopAction, &QAction::triggered, this,
            [](bool checked) { SetSetting(&SettingValues::alwaysOnTop, checked ? 1 : 0); });
    connect(m.webSiteAction, &QAction::triggered, this, [] {
        // Only a web address is handed to the desktop, never anything it would run.
        const QUrl url(ResString(184));
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            QDesktopServices::openUrl(url);
    });
    connect(m.helpContentsAction, &QAction::triggered, this,
            [this] { ShowHelp(ProgramDirectory() + QStringLiteral("/help/") + ResString(183), this); });
    connect(m.splashAction, &QAction::triggered, this, &StripWindow::splashRequested);
    connect(m.aboutAction, &QAction::triggered, this, &StripWindow::aboutRequested);
    connect(m.licenceAction, &QAction::triggered, this, &StripWindow::eulaRequested);
    connect(m.tipsAction, &QAction::triggered, this, &StripWindow::tipsRequested);
    connect(m.optionsAction, &QAction::triggered, this, &StripWindow::optionsRequested);

    for (int s = 0; s < 3; ++s) {
        const CardState state = CardMenuStates[s];
        // "All" runs the five group commands in turn, each with its sound, as one step.
        QAction *all = m.cardItems[s][0];
        connect(all, &QAction::triggered, this, [this, state, s, all] {
            groupCommand({AllCardGroups.begin(), AllCardGroups.end()}, state, StepName(s, all));
        });
        for (int g = 0; g < 5; ++g) {
            const CardGroup group = CardMenuGroups[g];
            QAction *item = m.cardItems[s][g + 1];
            connect(item, &QAction::triggered, this,
                    [this, group, state, s, item] { groupCommand({group}, state, StepName(s, item)); });
        }
    }
}

// Every release sounds the card effect, also one that leaves the card as it is.
void StripWindow::cardReleased(CardId card, Qt::MouseButton button)
{
    if (const std::optional<CardAction> action = CardActionFor(button))
        m_cards->apply(card, *action);
    PlaySoundEffect(SoundCard);
}

void StripWindow::groupCommand(const QList<CardGroup> &groups, CardState state, const QString &stepName)
{
    m_cards->setGroupsState(groups, state, stepName);
    for (qsizetype i = 0; i < groups.size(); ++i)
        PlaySoundEffect(SoundGroup);
}

// A click opens the menu at the mouse; a key or a screen reader at its picture,
// with the first command active, as a menu bar's menu opened by a key.
void StripWindow::popUpMenu(int index, bool atPicture)
{
    QMenu *menu = index == 0 ? m_menus.mainMenu : index == 1 ? m_menus.cardMenu : nullptr;
    if (!menu)
        return;
    if (!atPicture) {
        menu->popup(QCursor::pos());
        return;
    }
    const QWidget *picture = menuPictures[index];
    menu->popup(picture->mapToGlobal(QPoint(0, picture->height())));
    // The menu's own Down key: the first command is active, its submenu still closed.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
}

void StripWindow::ApplyAlwaysOnTop(bool onTop)
{
    SetTopMost(this, onTop);
    m_menus.alwaysOnTopAction->setChecked(onTop);
}

void StripWindow::PaintBackground()
{
    ::PaintBackground(this);
}

void StripWindow::paintEvent(QPaintEvent *event)
{
    paintCanvas(this, event);
}

void StripWindow::PlaceWindow(int top, int left, int height, int width)
{
    m_outer.SetTop(top);
    m_outer.SetLeft(left);
    m_outer.SetHeight(height);
    m_outer.SetWidth(width);
    m_placedSize = QSize(width, height);
    m_placedFrame = TwipsGeometry::FrameMargins(this);
    m_normalTwips = QRect(left, top, width, height);
}

void StripWindow::rememberNormalGeometry()
{
    if (!m_ready || !isVisible()
        || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // A window manager may fill the work area before it reports the maximised state.
    if (QScreen *screen = this->screen(); screen && frameGeometry().size() == screen->availableGeometry().size())
        return;
    m_normalTwips = QRect(m_outer.Left(), m_outer.Top(), m_outer.Width(), m_outer.Height());
}

QSizeF StripWindow::clientTwips() const
{
    return QSizeF(width() * TwipsPerPixelX(), height() * TwipsPerPixelY());
}

void StripWindow::ApplyLayout()
{
    m_layout->ApplyLayout(Settings().CardLayout, clientTwips());
}

QMargins StripWindow::frameTwips() const
{
    const QMargins frame = TwipsGeometry::FrameMargins(this);
    return QMargins(RoundHalfEven(frame.left() * TwipsPerPixelX()), RoundHalfEven(frame.top() * TwipsPerPixelY()),
                    RoundHalfEven(frame.right() * TwipsPerPixelX()),
                    RoundHalfEven(frame.bottom() * TwipsPerPixelY()));
}

void StripWindow::FitWindowToLayout()
{
    DockWindow(m_outer, m_layout->shape(Settings().CardLayout), dockingAreaTwips(), frameTwips());
    m_layout->PositionCardImages(Settings().CardLayout);
}

// The docked place depends on the window manager's frame: docked once the frame is known.
void StripWindow::dockOnceFramed()
{
    m_dockOnceFramed = true;
}

void StripWindow::CenterMainWindow()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QRect area = WorkAreaTwips();
    m_outer.SetLeft(static_cast<int>(std::floor((area.width() - m_outer.Width()) / 2.0)));
    m_outer.SetTop(static_cast<int>(std::floor((area.height() - m_outer.Height()) / 2.0)));
}

void StripWindow::ResizeWork()
{
    if (!m_ready)
        return;
    if (!(windowState() & Qt::WindowMinimized) && Settings().keepCentred == 1)
        CenterMainWindow();
    // Drawn and laid out once the window is mapped (see showContent).
    if (!m_contentShown)
        return;
    ::PaintBackground(this);
    ApplyLayout();
}

// A geometry for docking arithmetic alone.
class PlannedGeometry : public WindowGeometry {
public:
    int Left() const override { return r.left(); }
    int Top() const override { return r.top(); }
    int Width() const override { return r.width(); }
    int Height() const override { return r.height(); }
    void SetLeft(int v) override { r.moveLeft(v); }
    void SetTop(int v) override { r.moveTop(v); }
    void SetWidth(int v) override { r.setWidth(v); }
    void SetHeight(int v) override { r.setHeight(v); }
    QRect r;
};

// The work area the strip docks on, in twips: its screen's, as the other
// windows' reservations leave it, without the strip's own.
QRect StripWindow::dockingAreaTwips() const
{
    const QScreen *screen = this->screen();
    if (!screen)
        return WorkAreaTwips();
    const QRect display = screen->virtualGeometry();
    QRect area = screen->availableGeometry();
    if (m_reservedEdge.right > 0 && area.right() == display.right() - m_reservedEdge.right)
        area.setRight(display.right());
    if (m_reservedEdge.top > 0 && area.top() == display.top() + m_reservedEdge.top)
        area.setTop(display.top());
    return QRect(RoundHalfEven(area.x() * TwipsPerPixelX()), RoundHalfEven(area.y() * TwipsPerPixelY()),
                 RoundHalfEven(area.width() * TwipsPerPixelX()), RoundHalfEven(area.height() * TwipsPerPixelY()));
}

// Where the strip stands docked for a shape: its outer rectangle in pixels.
QRect StripWindow::dockedRect(const GridShape &shape) const
{
    PlannedGeometry docked;
    DockWindow(docked, shape, dockingAreaTwips(), frameTwips());
    return QRect(PixelsFromTwipsX(docked.r.left()), PixelsFromTwipsY(docked.r.top()),
                 PixelsFromTwipsX(docked.r.width()), PixelsFromTwipsY(docked.r.height()));
}

bool StripWindow::isDocked(const GridShape &shape) const
{
    if (!isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    const QRect outer = frameGeometry();
    const QRect want = dockedRect(shape);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return !want.isEmpty() && near(outer.left(), want.left()) && near(outer.top(), want.top())
           && near(outer.width(), want.width()) && near(outer.height(), want.height());
}

// While docked and asked to, the strip keeps its screen edge free of maximised
// windows; undocked, hidden or closing, it gives the edge back.
void StripWindow::KeepEdgeReserved()
{
    ScreenEdgeReservation edge;
    const int layout = Settings().CardLayout;
    if (Settings().ReserveEdge == 1 && m_ready && isDocked(m_layout->shape(layout))) {
        const QRect display = screen()->virtualGeometry();
        const QRect outer = frameGeometry();
        if (layout < 2) {
            edge.right = display.right() + 1 - outer.left();
            edge.from = outer.top();
            edge.to = outer.bottom();
        } else {
            edge.top = outer.bottom() + 1 - display.top();
            edge.from = outer.left();
            edge.to = outer.right();
        }
    }
    if (edge == m_reservedEdge)
        return;
    m_reservedEdge = edge;
    ReserveScreenEdge(this, edge);
}

void StripWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (IsUnloading(this))
        TraceClose("main window hidden");
    KeepEdgeReserved();
}

void StripWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    QMetaObject::invokeMethod(this, &StripWindow::KeepEdgeReserved, Qt::QueuedConnection);
    rememberNormalGeometry();
    // Once the move is over, not from within it: a window manager that puts the
    // window a little off the centre asked for would otherwise start it again.
    QMetaObject::invokeMethod(this, &StripWindow::PositionChanged, Qt::QueuedConnection);
}

void StripWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QMetaObject::invokeMethod(this, &StripWindow::KeepEdgeReserved, Qt::QueuedConnection);
    rememberNormalGeometry();
    ResizeWork();
}

void StripWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        ShowTaskBarState();
        ResizeWork();
    }
}

bool StripWindow::listedInTaskBar() const
{
    return (windowState() & Qt::WindowMinimized) && !(m_trayIcon && m_trayIcon->bringsBack());
}

// The strip has no task-bar button, but minimised with no tray icon the task
// bar is the only way back.
void StripWindow::ShowTaskBarState()
{
    SetSkipTaskbar(this, !listedInTaskBar());
}

void StripWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    TraceStartup("main window show event");
    // The window manager drops its states when a window is withdrawn, and may
    // map a restored window before it reads them: say it now and again once mapped.
    ShowTaskBarState();
    QTimer::singleShot(250, this, &StripWindow::ShowTaskBarState);
    if (!m_placedSize.isEmpty() && m_settleTries == 0)
        settleFrame();
}

// The window manager's frame is known only once it has decorated the window;
// the outer size asked for at placement is then applied again around it.
void StripWindow::settleFrame()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && ++m_settleTries < 50) {
        QTimer::singleShot(20, this, &StripWindow::settleFrame);
        return;
    }
    if (frame != m_placedFrame && m_ready) {
        m_outer.SetHeight(m_placedSize.height());
        m_outer.SetWidth(m_placedSize.width());
    }
    m_placedSize = QSize();
    if (std::exchange(m_dockOnceFramed, false) && m_ready)
        FitWindowToLayout();
}

// A change of the work area or the setting turned on: back to the centre.
void StripWindow::KeepCentred()
{
    // Nothing may move the window once it starts shrinking away.
    if (!m_ready || Settings().keepCentred != 1)
        return;
    LastLeft = m_outer.Left();
    LastTop = m_outer.Top();
    CenterMainWindow();
}

// Moved by the user or the window manager: back to the centre, unless it is
// where the window manager left it after the last centring.
void StripWindow::PositionChanged()
{
    if (m_outer.Left() != LastLeft || m_outer.Top() != LastTop)
        KeepCentred();
}

// The close steps end with the exit sound, and only once it has been heard does
// the window shrink away; the unload then comes as a close request of its own.
void StripWindow::closeEvent(QCloseEvent *event)
{
    if (ClassifyCloseRequest(this) == CloseRequest::Run) {
        TraceCloseRequest("main window close requested");
        IgnoreInputWhileClosing(this);
        QueryUnload();
    }
    if (!IsUnloading(this)) {
        event->ignore();
        return;
    }
    event->accept();
    TraceClose("main window unloaded");
    emit unloaded();
}

void StripWindow::QueryUnload()
{
    m_ready = false;
    KeepEdgeReserved();
    // Hidden by the tray icon counts as minimised: it shows again for the close.
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) || isHidden()) {
        setWindowState(Qt::WindowNoState);
        show();
        repaint();
    }
    SetSetting(&SettingValues::stripHeight, m_normalTwips.height());
    SetSetting(&SettingValues::stripLeft, m_normalTwips.left());
    SetSetting(&SettingValues::stripTop, m_normalTwips.top());
    SetSetting(&SettingValues::stripWidth, m_normalTwips.width());
    // Said once, at the end: the user can still free the place and keep the next session's settings.
    if (!SaveSettings())
        ShowOkMessage(this, ResString(221).arg(QDir::toNativeSeparators(SettingsStore::DefaultIniPath())),
                      SettingsAppName);
    TraceClose("settings saved");
    CloseOtherWindows(this);
    TraceClose("other windows closed, exit sound next");
    PlaySoundEffect(SoundExit, [window = QPointer<StripWindow>(this)] {
        TraceClose("exit sound ended");
        ShrinkAndClose(0, window);
    });
}
