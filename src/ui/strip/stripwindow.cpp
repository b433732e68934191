#include "ui/strip/stripwindow.h"

#include "model/base/diagnostics.h"
#include "model/hand/handstate.h"
#include "model/games/playtexts.h"
#include "model/base/programpaths.h"
#include "model/settings/settingsstore.h"
#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "platform/desktop/desktopstate.h"
#include "platform/desktop/screens.h"
#include "platform/sound/soundeffects.h"
#include "platform/desktop/topmost.h"
#include "ui/pictures/background.h"
#include "ui/deck/cardimage.h"
#include "ui/deck/cardkeyboard.h"
#include "ui/deck/cardsleftview.h"
#include "ui/deck/deckview.h"
#include "ui/strip/firstframe.h"
#include "ui/play/handfile.h"
#include "ui/dialogs/helpwindow.h"
#include "ui/common/localise.h"
#include "ui/strip/menupicture.h"
#include "ui/common/openwindows.h"
#include "ui/pictures/picturesets.h"
#include "ui/play/playmenus.h"
#include "ui/play/playpanel.h"
#include "ui/common/secondarywindow.h"
#include "ui/common/shrinkingclose.h"
#include "ui/watch/watchcontroller.h"
#include "ui/strip/trayicon.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// A menu command as the history names it: "Clear Spades", "Reset All" ("Pik entfernen");
// each language puts the group where it belongs.
QString StepName(int submenu, const QAction *item)
{
    constexpr TextId steps[3] = {TextId::ResetStep, TextId::ClearStep, TextId::MarkStep};
    return ResString(steps[submenu]).arg(item->text().remove(QLatin1Char('&')));
}

// "Undo" alone, or with the step it takes back: "Undo Clear Spades", "Rückgängig: Pik entfernen".
void NameHistoryAction(QAction *action, TextId bareText, TextId stepText, const QString &step)
{
    action->setText(step.isEmpty() ? ResString(bareText) : ResString(stepText).arg(step));
}

// The strip and its panel hold pictures and lines of every game and layout, the
// ones of other games hidden: a screen reader is told only of what shows.
class AccessibleShownParts : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> parts = shown();
        return index >= 0 && index < parts.size() ? QAccessible::queryAccessibleInterface(parts[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shown().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QList<QWidget *> shown() const
    {
        QList<QWidget *> parts;
        for (QWidget *part : widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!part->isWindow() && !part->isHidden())
                parts << part;
        return parts;
    }
};

QAccessibleInterface *ShownPartsFactory(const QString &className, QObject *object)
{
    if ((className == QLatin1String("StripWindow") || className == QLatin1String("PlayPanel")) && object
        && object->isWidgetType())
        return new AccessibleShownParts(static_cast<QWidget *>(object),
                                        className == QLatin1String("StripWindow") ? QAccessible::Window
                                                                                  : QAccessible::Client);
    return nullptr;
}
} // namespace

StripWindow::StripWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("StripWindow"));
    static const bool shownPartsOnly = [] {
        QAccessible::installFactory(ShownPartsFactory);
        return true;
    }();
    Q_UNUSED(shownPartsOnly);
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
    connectMenus();
    m_layout = std::make_unique<DeckLayout>(*m_deck, menuPictures, m_cardsLeft);
    m_playPanel = new PlayPanel(this, *m_cards);
    m_playPanel->hide();

    // A display change fits the active window into the work area of the screen that holds the strip.
    OnWorkAreaChange(this, [this] {
        FitActiveWindowToWorkArea(WorkAreaTwips(screen()));
        centreIfAsked();
    });
    // The window manager's replies: the frame it put around the strip, and its
    // taking the strip on, when it reads the task-bar state (it drops the
    // states of a withdrawn window, and may map a restored one before reading them).
    m_windowManager = new WindowManagerWatch(this);
    connect(m_windowManager, &WindowManagerWatch::frameChanged, this, [this](WId id) {
        if (isOwnWindow(id))
            settleFrame();
    });
    connect(m_windowManager, &WindowManagerWatch::managedChanged, this, [this](WId id) {
        if (isOwnWindow(id) && isVisible())
            updateTaskBarState();
    });
    followSettings();
    followFocusSetting();
    showCardsLeft(Settings().ShowCardsLeft == 1);
    const Game game = static_cast<Game>(Settings().Game);
    m_cards->startGame(NewHandRecord(game, SeatFromWord(game, Settings().MySeat)), Settings().Deck);
    restoreHand();
    m_keeper = new HandKeeper(*m_cards, HandStatePath(), this);
    m_deck->showHolders(Settings().ShowHolders == 1);
    if (Settings().Opacity != 100)
        setWindowOpacity(Settings().Opacity / 100.0);
    SetTopMost(this, Settings().alwaysOnTop == 1);
    LocaliseForm(this);
    // Before the game's menus are built: they name suits and cards.
    followFaces(m_cards->hand().game, true);
    m_playMenus = new PlayMenus(this, m_menus, *m_cards);
    connect(m_playMenus, &PlayMenus::saveHandRequested, this, [this] { SaveHandDialog(this, *m_cards); });
    connect(m_playMenus, &PlayMenus::copyHandRequested, this, [this] { CopyHand(*m_cards); });
    m_tableWatcher = new WatchController(this, m_playMenus->gameMenu, *m_cards, m_playPanel);
    // A card seen on the table is entered as its typed code is.
    connect(m_tableWatcher, &WatchController::enter, this, [this](CardId card) { cardReleased(card, Qt::LeftButton); });
    connect(m_tableWatcher, &WatchController::watchingChanged, this, &StripWindow::showPlayPanel);
    WhenFirstDrawn(this, m_tableWatcher, [this] { m_tableWatcher->offerAgain(); });
    showPlayPanel();
    m_trayIcon = new TrayIcon(this, m_menus.fileMenu);
    connect(m_trayIcon, &TrayIcon::shownChanged, this, &StripWindow::updateTaskBarState);
    setWindowTitle(SettingsAppName);
    TraceStartup("main window set up");
}

StripWindow::~StripWindow() = default;

// The strip owns its place on top and in the middle, its background, layout,
// deck, faces, opacity and screen edge: it follows their settings, whoever writes them.
void StripWindow::followSettings()
{
    connect(&ProgramSettings::instance(), &ProgramSettings::changed, this, [this](const SettingDef &setting) {
        if (setting.is(&SettingValues::alwaysOnTop))
            setAlwaysOnTop(Settings().alwaysOnTop == 1);
        else if (setting.is(&SettingValues::keepCentred))
            centreIfAsked();
        else if (setting.is(&SettingValues::CardLayout)) {
            // Before the cells are laid out: the panel arranges its lines as it is fitted in.
            m_playPanel->setStacked(IsVertical(ChosenLayout()));
            dockToLayout();
        }
        else if (setting.is(&SettingValues::ShowCardsLeft))
            showCardsLeft(Settings().ShowCardsLeft == 1);
        else if (setting.is(&SettingValues::Deck) && !m_cards->inGame())
            changeDeck(Settings().Deck);
        else if (setting.is(&SettingValues::Game))
            changeGame(static_cast<Game>(Settings().Game));
        else if (setting.is(&SettingValues::MySeat))
            m_cards->setMySeat(SeatFromWord(m_cards->hand().game, Settings().MySeat));
        else if (setting.is(&SettingValues::ShowPlayPanel))
            showPlayPanel();
        else if (setting.is(&SettingValues::ShowHolders))
            m_deck->showHolders(Settings().ShowHolders == 1);
        else if (setting.is(&SettingValues::FourColour))
            m_deck->refreshFaces();
        else if (setting.is(&SettingValues::GermanSuits))
            followFaces(m_cards->hand().game);
        else if (setting.is(&SettingValues::Opacity))
            setWindowOpacity(Settings().Opacity / 100.0);
        else if (setting.is(&SettingValues::ReserveEdge))
            keepEdgeReserved();
        else if (setting.is(&SettingValues::backgroundStyle) || setting.is(&SettingValues::SolidBackColor)
                 || setting.is(&SettingValues::GradientStart) || setting.is(&SettingValues::GradientEnd)
                 || setting.is(&SettingValues::BackImage) || setting.is(&SettingValues::BackImageScale))
            paintBackground();
    });
}

void StripWindow::setUpMenuPictures()
{
    // The picture numbers come from the string table so a translation can swap them.
    const int mainMenu = static_cast<int>(std::nearbyint(LeadingNumber(ResString(TextId::MainMenuPicture))));
    const int cardMenu = static_cast<int>(std::nearbyint(LeadingNumber(ResString(TextId::CardMenuPicture))));
    menuPictures[0]->setPicture(BuiltInPicture(QStringLiteral(":/menu/%1").arg(mainMenu)));
    menuPictures[1]->setPicture(BuiltInPicture(QStringLiteral(":/menu/%1").arg(cardMenu)));
    menuPictures[0]->setToolTip(ResString(TextId::MainMenuTip));
    menuPictures[1]->setToolTip(ResString(TextId::CardMenuName));
    menuPictures[0]->setAccessibleName(ResString(TextId::MainMenuName));
    menuPictures[1]->setAccessibleName(ResString(TextId::CardMenuName));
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
    fitToSize();
    setAccessibleName(SettingsAppName);
    setUpMenuPictures();
    m_deck->nameCards();
    m_cardsLeft->start();
    m_layout->showPictures();
    if (m_handRestored)
        showRestoredNote();
    TraceStartup("main window content shown");
}

// Another deck puts every card back in play: asked first while any is cleared
// or marked; a No keeps the deck in play, and the setting with it.
void StripWindow::changeDeck(int deck)
{
    if (deck == m_cards->deck())
        return;
    const auto all = AllCards();
    const bool played =
        std::any_of(all.begin(), all.end(), [this](CardId card) { return m_cards->state(card) != CardState::Normal; });
    if (played && !AskYesNo(this, ResString(TextId::ChangeDeckQuestion), SettingsAppName)) {
        SetSetting(&SettingValues::Deck, m_cards->deck());
        return;
    }
    const bool docked = m_ready && isDocked(m_layout->shape(ChosenLayout()));
    m_cards->setDeck(deck);
    relayout(docked);
}

// The hand the last session left: after an abnormal end always (said in a
// note once the strip shows), after a normal close when asked to keep it. Its
// game, seat and deck become the settings', so that the strip follows it.
void StripWindow::restoreHand()
{
    const std::optional<HandState> saved = LoadHandState(HandStatePath());
    if (!saved || (saved->closedNormally && Settings().KeepHand != 1))
        return;
    const Game game = saved->hand.game;
    SetSetting(&SettingValues::Game, static_cast<int>(game));
    if (game == Game::Free)
        SetSetting(&SettingValues::Deck, saved->deck);
    else
        SetSetting(&SettingValues::MySeat, SeatWord(game, saved->hand.mySeat));
    RestoreHandState(*m_cards, *saved);
    m_handRestored = !saved->closedNormally;
}

void StripWindow::showRestoredNote()
{
    auto *note = new QLabel(ResString(TextId::HandRestoredText), this);
    note->setObjectName(QStringLiteral("restoredNote"));
    note->setWordWrap(true);
    note->setAutoFillBackground(true);
    note->setFrameShape(QFrame::Box);
    note->setMargin(4);
    note->setFixedWidth(std::max(width() - 8, 40));
    note->adjustSize();
    note->move(4, 4);
    note->show();
    note->raise();
    QTimer::singleShot(std::chrono::seconds(8), note, &QObject::deleteLater);
}

// Another game starts a fresh hand on the game's deck (Free on the chosen
// deck), asked first while the hand holds anything; a No keeps the hand.
void StripWindow::changeGame(Game game)
{
    if (game == m_cards->hand().game)
        return;
    const auto all = AllCards();
    const bool played = !m_cards->hand().plays.isEmpty() || std::any_of(all.begin(), all.end(), [this](CardId card) {
        return m_cards->state(card) != CardState::Normal;
    });
    if (played && !AskYesNo(this, ResString(TextId::NewGameQuestion), SettingsAppName)) {
        SetSetting(&SettingValues::Game, static_cast<int>(m_cards->hand().game));
        return;
    }
    const bool docked = m_ready && isDocked(m_layout->shape(ChosenLayout()));
    // The new game's faces first, so that its hand is shown and named in them.
    followFaces(game);
    m_cards->startGame(NewHandRecord(game, SeatFromWord(game, Settings().MySeat)), Settings().Deck);
    m_layout->setPanel(m_playPanel, panelShown());
    relayout(docked);
}

// The faces shown follow the game and the user's choice for Skat, and every
// picture, name and sign of a card with them: the deck, the counts, the
// panel and the card menu (the game's menus follow the setting, or the hand).
void StripWindow::followFaces(Game game, bool always)
{
    const FaceSet faces = FacesFor(game, Settings().GermanSuits == 1);
    if (faces == ShownFaces() && !always)
        return;
    ShowFaces(faces);
    for (int s = 0; s < 3; ++s)
        for (int g = 0; g < 5; ++g)
            m_menus.cardItems[s][g + 1]->setText(GroupCaption(CardMenuGroups[g]));
    // Before the strip is shown its faces come with it (showContent).
    if (m_contentShown)
        m_deck->refreshFaces();
    m_deck->renameCards();
    m_cardsLeft->refreshAll();
    m_playPanel->refresh();
}

// The panel stands at the grid's end in a game, and in Free while the table is
// watched (it says so there), when asked for.
bool StripWindow::panelShown() const
{
    const bool watching = m_tableWatcher && m_tableWatcher->watching();
    return (m_cards->inGame() || watching) && Settings().ShowPlayPanel == 1;
}

// The strip keeps docked with its new length.
void StripWindow::showPlayPanel()
{
    const bool shown = panelShown();
    m_playPanel->setStacked(IsVertical(ChosenLayout()));
    if (shown == m_layout->hasPanel())
        return;
    const bool docked = m_ready && isDocked(m_layout->shape(ChosenLayout()));
    m_layout->setPanel(m_playPanel, shown);
    relayout(docked);
}

// A strip that was docked stays docked, as long or short as its new grid;
// an undocked one fills its window again.
void StripWindow::relayout(bool wasDocked)
{
    if (!m_ready)
        return;
    layOutCards();
    if (wasDocked)
        dockToLayout();
}

// The counts take their cells (and the band the grid adds for them) at once.
void StripWindow::showCardsLeft(bool shown)
{
    m_menus.cardsLeftAction->setChecked(shown);
    if (m_cardsLeft->isShown() == shown)
        return;
    const bool docked = m_ready && isDocked(m_layout->shape(ChosenLayout()));
    m_cardsLeft->setShown(shown);
    relayout(docked);
}

// Undo and redo at the card menu's top, and their keys while the strip is active.
void StripWindow::addHistoryCommands()
{
    QUndoStack &history = m_cards->history();
    m_undoAction = history.createUndoAction(this, ResString(TextId::UndoItem));
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = history.createRedoAction(this, ResString(TextId::RedoItem));
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The actions, not the window: the history still speaks while the window's children go.
    connect(&history, &QUndoStack::undoTextChanged, m_undoAction,
            [action = m_undoAction](const QString &step) {
                NameHistoryAction(action, TextId::UndoItem, TextId::UndoStep, step);
            });
    connect(&history, &QUndoStack::redoTextChanged, m_redoAction, [action = m_redoAction](const QString &step) {
        NameHistoryAction(action, TextId::RedoItem, TextId::RedoStep, step);
    });
    QMenu *menu = m_menus.cardMenu;
    QAction *first = menu->actions().value(0);
    menu->insertAction(first, m_undoAction);
    menu->insertAction(first, m_redoAction);
    menu->insertSeparator(first);
    addAction(m_undoAction);
    addAction(m_redoAction);
    // Taken back or done again, a step sounds like a click.
    for (QAction *action : {m_undoAction, m_redoAction})
        connect(action, &QAction::triggered, this, [] { PlaySoundEffect(SoundEffect::Card); });
}

void StripWindow::connectMenus()
{
    const MainMenus &m = m_menus;
    addHistoryCommands();
    connect(m.cardsLeftAction, &QAction::triggered, this,
            [](bool checked) { SetSetting(&SettingValues::ShowCardsLeft, checked ? 1 : 0); });
    connect(m.exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m.alwaysOnTopAction, &QAction::triggered, this,
            [](bool checked) { SetSetting(&SettingValues::alwaysOnTop, checked ? 1 : 0); });
    connect(m.webSiteAction, &QAction::triggered, this, [] {
        // Only a web address is handed to the desktop, never anything it would run.
        const QUrl url(ResString(TextId::WebSiteAddress));
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            QDesktopServices::openUrl(url);
    });
    connect(m.helpContentsAction, &QAction::triggered, this,
            [this] { ShowHelp(ProgramDirectory() + QStringLiteral("/help/") + ResString(TextId::HelpFile), this); });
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
// In a game a left click or a typed code is a play; a refused one changes
// nothing, says why and sounds the desktop's alert.
void StripWindow::cardReleased(CardId card, Qt::MouseButton button)
{
    const std::optional<CardAction> action = CardActionFor(button);
    if (action == CardAction::Clear && m_cards->inGame()) {
        const int seat = m_cards->analysis().toPlay;
        const PlayRefusal refusal = m_cards->play(card);
        if (refusal != PlayRefusal::None) {
            m_playPanel->showNote(RefusalText(refusal, card, m_cards->hand().game, seat));
            QApplication::beep();
            return;
        }
    } else if (action) {
        m_cards->apply(card, *action);
    }
    PlaySoundEffect(SoundEffect::Card);
}

void StripWindow::groupCommand(const QList<CardGroup> &groups, CardState state, const QString &stepName)
{
    m_cards->setGroupsState(groups, state, stepName);
    for (qsizetype i = 0; i < groups.size(); ++i)
        PlaySoundEffect(SoundEffect::Group);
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

void StripWindow::setAlwaysOnTop(bool onTop)
{
    SetTopMost(this, onTop);
    m_menus.alwaysOnTopAction->setChecked(onTop);
}

void StripWindow::paintBackground()
{
    ::PaintBackground(this);
}

void StripWindow::paintEvent(QPaintEvent *event)
{
    paintCanvas(this, event);
}

void StripWindow::placeOuterTwips(int top, int left, int height, int width)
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

void StripWindow::layOutCards()
{
    m_layout->layOut(ChosenLayout(), clientTwips());
}

QMargins StripWindow::frameTwips() const
{
    return TwipsFromPixels(TwipsGeometry::FrameMargins(this));
}

void StripWindow::dockToLayout()
{
    DockWindow(m_outer, m_layout->shape(ChosenLayout()), dockingAreaTwips(), frameTwips());
    m_layout->placePictures(ChosenLayout());
}

// The docked place depends on the window manager's frame: docked once the frame is known.
void StripWindow::dockOnceFramed()
{
    m_dockOnceFramed = true;
}

void StripWindow::moveToCentre()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QRect area = WorkAreaTwips();
    m_outer.SetLeft(static_cast<int>(std::floor((area.width() - m_outer.Width()) / 2.0)));
    m_outer.SetTop(static_cast<int>(std::floor((area.height() - m_outer.Height()) / 2.0)));
}

// A new size or state: kept centred when asked, the background and the cards fitted to it.
void StripWindow::fitToSize()
{
    if (!m_ready)
        return;
    if (!(windowState() & Qt::WindowMinimized) && Settings().keepCentred == 1)
        moveToCentre();
    // Drawn and laid out once the window is mapped (see showContent).
    if (!m_contentShown)
        return;
    ::PaintBackground(this);
    layOutCards();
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
    return TwipsFromPixels(area);
}

// Where the strip stands docked for a shape: its outer rectangle in pixels.
QRect StripWindow::dockedRect(const GridShape &shape) const
{
    PlannedGeometry docked;
    DockWindow(docked, shape, dockingAreaTwips(), frameTwips());
    return PixelsFromTwips(docked.r);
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
void StripWindow::keepEdgeReserved()
{
    ScreenEdgeReservation edge;
    const CardLayout layout = ChosenLayout();
    if (Settings().ReserveEdge == 1 && m_ready && isDocked(m_layout->shape(layout))) {
        const QRect display = screen()->virtualGeometry();
        const QRect outer = frameGeometry();
        if (IsVertical(layout)) {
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
    keepEdgeReserved();
}

void StripWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    QMetaObject::invokeMethod(this, &StripWindow::keepEdgeReserved, Qt::QueuedConnection);
    rememberNormalGeometry();
    // Once the move is over, not from within it: a window manager that puts the
    // window a little off the centre asked for would otherwise start it again.
    QMetaObject::invokeMethod(this, &StripWindow::followMove, Qt::QueuedConnection);
}

void StripWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QMetaObject::invokeMethod(this, &StripWindow::keepEdgeReserved, Qt::QueuedConnection);
    rememberNormalGeometry();
    fitToSize();
}

void StripWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        updateTaskBarState();
        fitToSize();
    }
}

bool StripWindow::listedInTaskBar() const
{
    return (windowState() & Qt::WindowMinimized) && !(m_trayIcon && m_trayIcon->bringsBack());
}

// The strip has no task-bar button, but minimised with no tray icon the task
// bar is the only way back.
void StripWindow::updateTaskBarState()
{
    SetSkipTaskbar(this, !listedInTaskBar());
}

void StripWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    TraceStartup("main window show event");
    updateTaskBarState();
    if (!m_placedSize.isEmpty())
        waitForFrame();
}

// The window manager's frame is known once it has framed the window and said
// so; the outer size asked for at placement is then applied again around it.
// A window system or window manager that tells no frames has its say at once.
void StripWindow::waitForFrame()
{
    if (!m_windowManager->tellsFrames())
        settleFrame();
}

bool StripWindow::isOwnWindow(WId id) const
{
    return windowHandle() && windowHandle()->winId() == id;
}

void StripWindow::settleFrame()
{
    if (m_placedSize.isEmpty())
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame != m_placedFrame && m_ready) {
        m_outer.SetHeight(m_placedSize.height());
        m_outer.SetWidth(m_placedSize.width());
    }
    m_placedSize = QSize();
    if (std::exchange(m_dockOnceFramed, false) && m_ready)
        dockToLayout();
}

// A change of the work area or the setting turned on: back to the centre.
void StripWindow::centreIfAsked()
{
    // Nothing may move the window once it starts shrinking away.
    if (!m_ready || Settings().keepCentred != 1)
        return;
    m_centredLeft = m_outer.Left();
    m_centredTop = m_outer.Top();
    moveToCentre();
}

// Moved by the user or the window manager: back to the centre, unless it is
// where the window manager left it after the last centring.
void StripWindow::followMove()
{
    if (m_outer.Left() != m_centredLeft || m_outer.Top() != m_centredTop)
        centreIfAsked();
}

// The close steps end with the exit sound, and only once it has been heard does
// the window shrink away; its final close then comes as a request of its own.
void StripWindow::closeEvent(QCloseEvent *event)
{
    if (ClassifyCloseRequest(this) == CloseRequest::Run) {
        TraceCloseRequest("main window close requested");
        IgnoreInputWhileClosing(this);
        saveAndClose();
    }
    if (!IsUnloading(this)) {
        event->ignore();
        return;
    }
    event->accept();
    TraceClose("main window closed");
    emit closed();
}

// The close's own steps: the place saved, the other windows closed, and the
// exit sound, whose end lets the strip shrink away.
void StripWindow::saveAndClose()
{
    m_ready = false;
    keepEdgeReserved();
    // Hidden by the tray icon counts as minimised: it shows again for the close.
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) || isHidden()) {
        setWindowState(Qt::WindowNoState);
        show();
        repaint();
    }
    // Said once, at the end: the user can still free the place and keep the next session's settings.
    if (!saveEverything())
        ShowOkMessage(
            this, ResString(TextId::SettingsNotSaved).arg(QDir::toNativeSeparators(SettingsStore::DefaultIniPath())),
            SettingsAppName);
    TraceClose("settings and hand saved");
    CloseOtherWindows(this);
    TraceClose("other windows closed, exit sound next");
    PlaySoundEffect(SoundEffect::Exit, [window = QPointer<StripWindow>(this)] {
        TraceClose("exit sound ended");
        ShrinkAndClose(window, ShrinkShape::Ellipse);
    });
}

bool StripWindow::saveEverything(Ending ending)
{
    m_keeper->saveNow(ending == Ending::Close);
    SetSetting(&SettingValues::stripHeight, m_normalTwips.height());
    SetSetting(&SettingValues::stripLeft, m_normalTwips.left());
    SetSetting(&SettingValues::stripTop, m_normalTwips.top());
    SetSetting(&SettingValues::stripWidth, m_normalTwips.width());
    return SaveSettings();
}

// Nobody is asked and nothing is heard: the desktop is ending the program, and a
// failed save is only logged. A close already under way has saved; it ends now.
void StripWindow::closeQuietly()
{
    if (IsUnloading(this))
        return;
    if (ClassifyCloseRequest(this) == CloseRequest::Run) {
        TraceCloseRequest("main window ended from outside");
        m_ready = false;
        keepEdgeReserved();
        saveEverything();
        TraceClose("settings and hand saved");
        CloseOtherWindows(this);
    }
    // The tray icon goes with the window.
    CloseAtOnce(this);
}

void StripWindow::carryOut(const StripCommand &command)
{
    if (!m_ready)
        return;
    switch (command.kind) {
    case StripCommand::Kind::Play:
    case StripCommand::Kind::Mark:
        // As a typed code: a card out of the game is no card.
        if (InDeck(command.card, m_cards->deck()))
            cardReleased(command.card,
                         command.kind == StripCommand::Kind::Play ? Qt::LeftButton : Qt::RightButton);
        break;
    case StripCommand::Kind::Undo:
        m_undoAction->trigger();
        break;
    case StripCommand::Kind::Redo:
        m_redoAction->trigger();
        break;
    case StripCommand::Kind::NewHand:
        newHand();
        break;
    case StripCommand::Kind::Toggle:
        // Shown again without taking the focus from the game the key came from.
        if (isOnScreen())
            hide();
        else
            bringForward(false);
        break;
    }
}

void StripWindow::showTypedCode(const QString &code)
{
    if (auto *keyboard = findChild<CardKeyboard *>(QString(), Qt::FindDirectChildrenOnly))
        keyboard->showCode(code);
}

void StripWindow::newHand()
{
    m_playMenus->newHandAction->trigger();
}

bool StripWindow::isOnScreen() const
{
    return isVisible() && !(windowState() & Qt::WindowMinimized);
}

void StripWindow::bringForward(bool activate)
{
    const bool keepFocus = Settings().KeepFocus == 1;
    // Mapped again, the window manager would hand it the focus.
    setAttribute(Qt::WA_ShowWithoutActivating, keepFocus || !activate);
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    setAttribute(Qt::WA_ShowWithoutActivating, keepFocus);
    if (activate && !keepFocus)
        activateWindow();
}

// While the strip keeps the focus in the game, a click on it neither activates
// it nor takes the keyboard; the global keys reach it instead.
void StripWindow::followFocusSetting()
{
    const auto apply = [this] {
        const bool keep = Settings().KeepFocus == 1;
        setAttribute(Qt::WA_ShowWithoutActivating, keep);
        SetAcceptsFocus(this, !keep);
    };
    apply();
    connect(&ProgramSettings::instance(), &ProgramSettings::changed, this, [apply](const SettingDef &setting) {
        if (setting.is(&SettingValues::KeepFocus))
            apply();
    });
}
