#pragma once

#include "model/hand/cardtracker.h"
#include "model/cards/commandline.h"
#include "platform/desktop/desktopstate.h"
#include "platform/desktop/windowgeometry.h"
#include "ui/deck/decklayout.h"
#include "ui/common/mainmenus.h"
#include "ui/common/retainedcanvas.h"

#include <QWidget>
#include <array>
#include <memory>

class CardImage;
class CardsLeftView;
class QAction;
class DeckView;
class HandKeeper;
class PlayMenus;
class PlayPanel;
class WatchController;
class TrayIcon;

// The main window: the deck laid out in its grid, kept on top and centred on
// request, and the place where the program's settings are saved on close.
class StripWindow : public QWidget, public RetainedCanvas {
    Q_OBJECT

public:
    explicit StripWindow(QWidget *parent = nullptr);
    ~StripWindow() override;

    // Shown the first time, the window names and shows its cards too.
    void setVisible(bool visible) override;

    CardTracker &cards() { return *m_cards; }
    DeckView &deck() { return *m_deck; }
    CardsLeftView &cardsLeft() { return *m_cardsLeft; }
    TwipsGeometry &outer() { return m_outer; }
    const MainMenus &menus() const { return m_menus; }
    const PlayMenus &playMenus() const { return *m_playMenus; }
    PlayPanel &playPanel() { return *m_playPanel; }
    WatchController &tableWatcher() { return *m_tableWatcher; }
    // The grid of the last layout pass.
    const LayoutMetrics &layoutMetrics() const { return m_layout->metrics(); }
    TrayIcon *trayIcon() const { return m_trayIcon; }

    // The outer place and size (frame included, twips) the strip starts at; top
    // and left first, so the size is taken on the screen the strip stands on.
    void placeOuterTwips(int top, int left, int height, int width);

    // True while the window is shown and not closing; it follows its size only then.
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }

    // The cards, counts and menu pictures laid out in the window as it is.
    void layOutCards();
    // The window docked along its screen edge as its layout docks it, the cards laid out for it.
    void dockToLayout();
    // Docks the window as its layout docks it once it is shown and framed.
    void dockOnceFramed();
    // Centred in the work area, unless minimised or maximised.
    void moveToCentre();
    // The background in the chosen style, painted again.
    void paintBackground();
    // Keeps the window on top or not, with the menu's check mark.
    void setAlwaysOnTop(bool onTop);
    // Whether the window asks for a task-bar button: only while minimised with no tray icon.
    bool listedInTaskBar() const;

    // Commands from outside the strip (the command line, a second start, the
    // global keys) are carried out here alone: a play or a mark as its typed
    // code, undo and redo as the card menu's, a new hand, the strip hidden or shown.
    void carryOut(const StripCommand &command);
    // Every card back in play, as one step of the history ("New Hand").
    void newHand();
    // Shown (also from the tray or minimised) and raised; activated when asked
    // and the strip does not keep the focus in the game.
    void bringForward(bool activate);
    // Shown, not hidden in the tray or minimised.
    bool isOnScreen() const;
    // Saves everything a session keeps: the strip's place, the settings and the
    // hand. Every ending runs it (the close box, a signal, the session's logout);
    // a logout that may still be cancelled is no close, and a later crash keeps
    // the hand. False, logged, when the settings could not be written.
    enum class Ending { Close, MayGoOn };
    bool saveEverything(Ending ending = Ending::Close);
    // An end the desktop asks for (a signal): what the close box saves, then the
    // window closes at once, without questions, sounds or the shrink.
    void closeQuietly();
    // The card code a global key reads, shown as a typed one is.
    void showTypedCode(const QString &code);

    std::array<CardImage *, 2> menuPictures{};

signals:
    // The close has run to its end and the window is gone.
    void closed();
    // Main-menu commands whose windows live elsewhere.
    void splashRequested();
    void aboutRequested();
    void eulaRequested();
    void tipsRequested();
    void optionsRequested();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showContent();
    void followSettings();
    void showCardsLeft(bool shown);
    void changeDeck(int deck);
    void changeGame(Game game);
    void followFaces(Game game, bool always = false);
    void restoreHand();
    void showRestoredNote();
    void showPlayPanel();
    bool panelShown() const;
    void keepEdgeReserved();
    void addHistoryCommands();
    void setUpMenuPictures();
    void connectMenus();
    void popUpMenu(int index, bool atPicture);
    void cardReleased(CardId card, Qt::MouseButton button);
    void groupCommand(const QList<CardGroup> &groups, CardState state, const QString &stepName);
    void fitToSize();
    void updateTaskBarState();
    void centreIfAsked();
    void followMove();
    void saveAndClose();
    QSizeF clientTwips() const;
    QMargins frameTwips() const;
    QRect dockingAreaTwips() const;
    QRect dockedRect(const GridShape &shape) const;
    bool isDocked(const GridShape &shape) const;
    void relayout(bool wasDocked);
    void waitForFrame();
    bool isOwnWindow(WId id) const;
    void settleFrame();
    void rememberNormalGeometry();
    void followFocusSetting();

    bool m_ready = false;
    bool m_contentShown = false;
    CardTracker *m_cards = nullptr;
    DeckView *m_deck = nullptr;
    CardsLeftView *m_cardsLeft = nullptr;
    PlayPanel *m_playPanel = nullptr;
    PlayMenus *m_playMenus = nullptr;
    WatchController *m_tableWatcher = nullptr;
    HandKeeper *m_keeper = nullptr;
    bool m_handRestored = false;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    ScreenEdgeReservation m_reservedEdge;
    MainMenus m_menus;
    TrayIcon *m_trayIcon = nullptr;
    std::unique_ptr<DeckLayout> m_layout;
    TwipsGeometry m_outer{this};
    int m_centredLeft = 0;
    int m_centredTop = 0;
    QSize m_placedSize;     // twips, until the window manager's frame is known
    QMargins m_placedFrame; // the frame assumed when the window was placed
    WindowManagerWatch *m_windowManager = nullptr;
    bool m_dockOnceFramed = false;
    // Outer place and size in twips while neither maximised nor minimised: a
    // close stores these, whatever state the window is in by then.
    QRect m_normalTwips;
};
