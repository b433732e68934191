/*
 * The main strip window. It builds the deck, the two menu pictures and their popup menus, and
 * connects every menu action to a card command, a settings change or one of its own request
 * signals. The outer place and size are kept in twips through m_outer. Moves and resizes record
 * the last normal geometry, and resizes and state changes lay the cards out again and may recentre
 * the window; a quarter-second timer also recentres while the centred setting is on. A close runs
 * through HandleCloseRequest with QueryUnload as its steps, and only an accepted close emits
 * unloaded.
 */
#include "app/frmmain.h"

#include "app/desktopstate.h"
#include "app/helpwindow.h"
#include "app/localise.h"
#include "app/openwindows.h"
#include "app/programstate.h"
#include "app/screen.h"
#include "app/stringtable.h"
#include "appearance/background.h"
#include "appearance/phaseout.h"
#include "appearance/topmost.h"
#include "appearance/tray.h"
#include "cards/cardclick.h"
#include "cards/cardimage.h"
#include "cards/deck.h"
#include "cards/picturesets.h"
#include "cards/suitcommands.h"
#include "settings/programpaths.h"
#include "settings/settingstable.h"
#include "sound/soundeffects.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cmath>

FrmMain::FrmMain(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmMain"));
    // An accepted close also deletes the window, and the deck, menus, pictures and timer go with
    // it as its children.
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(SettingsAppName);

    TimerPosition = new QTimer(this);
    TimerPosition->setObjectName(QStringLiteral("TimerPosition"));
    // PositionTimerTick polls at this interval, so a moved centred window snaps back within about
    // a quarter second.
    TimerPosition->setInterval(250);
    connect(TimerPosition, &QTimer::timeout, this, &FrmMain::PositionTimerTick);

    // The deck must exist before the menus are connected and the layout is built, because both
    // capture or hold it.
    m_deck = new Deck(this);
    m_menus = BuildMainMenus(this);
    connect(m_deck, &Deck::cardReleased, this,
            [this](CardGroup group, int index, Qt::MouseButton button) { CardMouseUp(*m_deck, group, index, button); });
    // Picture 0 pops up the main menu and picture 1 the card menu (see MenuImgClick); only a
    // left-button release opens them.
    for (int i = 0; i < 2; ++i) {
        MenuImg[i] = new CardImage(this);
        MenuImg[i]->setObjectName(QStringLiteral("MenuImg(%1)").arg(i));
        MenuImg[i]->setTag(QStringLiteral("0"));
        MenuImg[i]->setCursor(Qt::PointingHandCursor);
        connect(MenuImg[i], &CardImage::released, this, [this, i](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                MenuImgClick(i);
        });
    }
    ConnectMenus();
    // The layout is built once both pictures exist, because it keeps the deck and the picture
    // array together.
    m_layout = std::make_unique<DeckLayout>(*m_deck, MenuImg);

    // A display change fits the active window into the work area of the screen that holds the strip.
    OnWorkAreaChange(this, [this] { FitActiveWindowToWorkArea(WorkAreaTwips(screen())); });

    Load();
    TimerPosition->start();
}

FrmMain::~FrmMain() = default;

void FrmMain::Load()
{
    // The stored setting is on only at exactly 1; any other value leaves the window not on top.
    SetTopMost(this, Settings().FrmMainOntop == 1);
    LocaliseForm(this);
    m_ghost = new FrmGhost(this, m_menus.MnuFile);
    setWindowTitle(SettingsAppName);
    ::PaintBackground(this);
    LoadMenuPictures();
}

void FrmMain::LoadMenuPictures()
{
    // The picture numbers come from the string table so a translation can swap them.
    const int mainMenu = static_cast<int>(std::nearbyint(LeadingNumber(ResString(217))));
    const int cardMenu = static_cast<int>(std::nearbyint(LeadingNumber(ResString(216))));
    MenuImg[0]->setPicture(BuiltInPicture(QStringLiteral(":/menu/%1").arg(mainMenu)));
    MenuImg[1]->setPicture(BuiltInPicture(QStringLiteral(":/menu/%1").arg(cardMenu)));
    // Each picture uses the same text for its tooltip and its accessible name.
    MenuImg[0]->setToolTip(ResString(213));
    MenuImg[1]->setToolTip(ResString(214));
    MenuImg[0]->setAccessibleName(ResString(213));
    MenuImg[1]->setAccessibleName(ResString(214));
}

void FrmMain::ConnectMenus()
{
    const MainMenus &m = m_menus;
    // Exit takes the ordinary close path, so closeEvent and QueryUnload run exactly as they do for
    // the close box.
    connect(m.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    // The menu applies the check and stores it as 1 or 0, which is the value Load reads at the
    // next start.
    connect(m.MnuAlwaysOnTop, &QAction::triggered, this, [this](bool checked) {
        ApplyAlwaysOnTop(checked);
        Settings().FrmMainOntop = checked ? 1 : 0;
    });
    connect(m.mnuViewWebBrowser, &QAction::triggered, this, [] {
        // Only a web address is handed to the desktop, never anything it would run.
        const QUrl url(ResString(184));
        // Any other scheme, or a text with no scheme, is ignored without a message.
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            QDesktopServices::openUrl(url);
    });
    connect(m.mnuHelpContents, &QAction::triggered, this,
            [this] { ShowHelp(ProgramDirectory() + QStringLiteral("/help/") + ResString(183), this); });
    // These five items only emit signals; the window opens none of these dialogs itself.
    connect(m.MnuSplash, &QAction::triggered, this, &FrmMain::splashRequested);
    connect(m.mnuHelpAbout, &QAction::triggered, this, &FrmMain::aboutRequested);
    connect(m.MnuEula, &QAction::triggered, this, &FrmMain::eulaRequested);
    connect(m.MnuTips, &QAction::triggered, this, &FrmMain::tipsRequested);
    connect(m.mnuViewOptions, &QAction::triggered, this, &FrmMain::optionsRequested);

    // Submenu s sets CardMenuStates[s]; item 0 of each submenu runs the all-groups command and
    // items 1 to 5 map to CardMenuGroups. For example, s 2 and g 0 make item 1 mark the spades.
    // State and group are captured by value, because the loop variables go out of scope.
    for (int s = 0; s < 3; ++s) {
        const CardState state = CardMenuStates[s];
        connect(m.cardItems[s][0], &QAction::triggered, this, [this, state] { RunAllGroupsCommand(*m_deck, state); });
        for (int g = 0; g < 5; ++g) {
            const CardGroup group = CardMenuGroups[g];
            connect(m.cardItems[s][g + 1], &QAction::triggered, this,
                    [this, group, state] { RunGroupCommand(*m_deck, group, state); });
        }
    }
}

void FrmMain::MenuImgClick(int index)
{
    // Any index other than 0 or 1 does nothing; the menu opens at the mouse pointer, not at the
    // picture.
    if (index == 0)
        m_menus.MnuMenu->popup(QCursor::pos());
    else if (index == 1)
        m_menus.MnuCards->popup(QCursor::pos());
}

// Keeps the menu's check in step with the window; storing the setting is left to the menu handler.
void FrmMain::ApplyAlwaysOnTop(bool onTop)
{
    SetTopMost(this, onTop);
    m_menus.MnuAlwaysOnTop->setChecked(onTop);
}

// The member hides the free function of the same name, so the call is qualified with ::.
void FrmMain::PaintBackground()
{
    ::PaintBackground(this);
}

void FrmMain::paintEvent(QPaintEvent *event)
{
    paintCanvas(this, event);
}

// Arguments come as top, left, height, width. The requested size and the frame margins seen now
// are recorded so that settleFrame can apply the size again once the real frame is known. The
// normal geometry is seeded so that a close before any move still saves this place.
void FrmMain::PlaceWindow(int top, int left, int height, int width)
{
    m_outer.SetTop(top);
    m_outer.SetLeft(left);
    m_outer.SetHeight(height);
    m_outer.SetWidth(width);
    m_placedSize = QSize(width, height);
    m_placedFrame = TwipsGeometry::FrameMargins(this);
    m_normalTwips = QRect(left, top, width, height);
}

void FrmMain::rememberNormalGeometry()
{
    // Only a visible window that is ready and in its normal state updates the saved geometry, so
    // QueryUnload writes the place the window had before it was minimised or maximised.
    if (!MainWindowReady || !isVisible()
        || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // A window manager may fill the work area before it reports the maximised state.
    if (QScreen *screen = this->screen(); screen && frameGeometry().size() == screen->availableGeometry().size())
        return;
    // The snapshot is taken from m_outer, so it is in twips like every stored place.
    m_normalTwips = QRect(m_outer.Left(), m_outer.Top(), m_outer.Width(), m_outer.Height());
}

QSizeF FrmMain::clientTwips() const
{
    // Pixels become twips per axis; for example, 800 pixels at 15 twips per pixel (96 dots per
    // inch) give 12000 twips.
    return QSizeF(width() * TwipsPerPixelX(), height() * TwipsPerPixelY());
}

void FrmMain::ApplyLayout()
{
    m_layout->ApplyLayout(Settings().CardLayout, clientTwips());
}

void FrmMain::FitWindowToLayout()
{
    // The outer place is set for the layout against the primary screen's work area first, and the
    // card images are then placed for that same layout.
    DockWindow(m_outer, Settings().CardLayout, WorkAreaTwips());
    m_layout->PositionCardImages(Settings().CardLayout);
}

void FrmMain::CenterMainWindow()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QRect area = WorkAreaTwips();
    // For example, a work area 19200 wide and a window 6001 wide give floor(13199 / 2) = 6599.
    // Only the work area's size is used, not its origin.
    m_outer.SetLeft(static_cast<int>(std::floor((area.width() - m_outer.Width()) / 2.0)));
    m_outer.SetTop(static_cast<int>(std::floor((area.height() - m_outer.Height()) / 2.0)));
}

void FrmMain::ResizeWork()
{
    // Before the window is ready, resizes and state changes do nothing here.
    if (!MainWindowReady)
        return;
    ::PaintBackground(this);
    // A minimised window is never centred, but its layout is still applied.
    if (!(windowState() & Qt::WindowMinimized) && Settings().FrmMainCentered == 1)
        CenterMainWindow();
    ApplyLayout();
}

void FrmMain::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The geometry is recorded after Qt has updated the widget, so m_outer reads the new place.
    rememberNormalGeometry();
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The normal geometry is recorded before ResizeWork, so a recentre that follows starts from
    // the size just reported.
    rememberNormalGeometry();
    ResizeWork();
}

void FrmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimising, maximising and restoring change the client area without a resize event in every
    // case, so the layout is applied again here.
    if (event->type() == QEvent::WindowStateChange)
        ResizeWork();
}

void FrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window manager drops its states when a window is withdrawn, and may
    // map a restored window before it reads them: say it now and again once mapped.
    SetSkipTaskbar(this, true);
    // The same hint is sent again 250 ms later, for a window manager that maps the window first.
    QTimer::singleShot(250, this, [this] { SetSkipTaskbar(this, true); });
    // Settling runs only while PlaceWindow has left a size pending, and only if no earlier show
    // has started polling.
    if (!m_placedSize.isEmpty() && m_settleTries == 0)
        settleFrame();
}

// The window manager's frame is known only once it has decorated the window;
// the outer size asked for at placement is then applied again around it.
void FrmMain::settleFrame()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Null margins are polled every 20 ms for up to 49 more tries, about one second; after that
    // the code goes on with whatever margins it has.
    if (frame.isNull() && ++m_settleTries < 50) {
        QTimer::singleShot(20, this, &FrmMain::settleFrame);
        return;
    }
    // The size is applied again only when the frame differs from the one recorded at placement,
    // because the outer size was worked out for that frame.
    if (frame != m_placedFrame && MainWindowReady) {
        m_outer.SetHeight(m_placedSize.height());
        m_outer.SetWidth(m_placedSize.width());
    }
    // Clearing the pending size stops any later show from settling again.
    m_placedSize = QSize();
}

void FrmMain::PositionTimerTick()
{
    if (Settings().FrmMainCentered != 1)
        return;
    const int left = m_outer.Left();
    const int top = m_outer.Top();
    // The place is recorded before centring, so one extra recentre follows. For example, at 100
    // the tick stores 100 and centres to 6600; the next tick sees 6600, stores it and centres to
    // 6600 again; the tick after that changes nothing.
    if (left != LastLeft || top != LastTop) {
        LastLeft = left;
        LastTop = top;
        CenterMainWindow();
    }
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // A refused request leaves the window open and unloaded is not emitted.
    if (!HandleCloseRequest(this, [this] { QueryUnload(); })) {
        event->ignore();
        return;
    }
    event->accept();
    emit unloaded();
}

void FrmMain::QueryUnload()
{
    // Clearing the flag first keeps rememberNormalGeometry and ResizeWork idle through the restore
    // below, so the saved geometry stays the last normal one.
    MainWindowReady = false;
    // Nothing may move the window once it starts shrinking away.
    TimerPosition->stop();
    // Hidden by the tray icon counts as minimised: it shows again for the close.
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) || isHidden()) {
        // The window is restored and shown so that its close happens on screen.
        setWindowState(Qt::WindowNoState);
        show();
        repaint();
    }
    SettingsTable &settings = Settings();
    // The place saved is the last normal one, not the current one, so a maximised window reopens
    // at its earlier size.
    settings.FrmMainHeight = m_normalTwips.height();
    settings.FrmMainLeft = m_normalTwips.left();
    settings.FrmMainTop = m_normalTwips.top();
    settings.FrmMainWidth = m_normalTwips.width();
    SaveSettings();
    // Settings are saved before the other windows close, and the exit sound comes last.
    CloseOtherWindows(this);
    PlaySoundEffect(SoundExit);
}
