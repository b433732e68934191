#include "ui/stripwindow.h"

#include "model/programpaths.h"
#include "model/settingstable.h"
#include "model/stringtable.h"
#include "platform/desktopstate.h"
#include "platform/screens.h"
#include "platform/soundeffects.h"
#include "platform/topmost.h"
#include "ui/background.h"
#include "ui/cardimage.h"
#include "ui/deckview.h"
#include "ui/helpwindow.h"
#include "ui/localise.h"
#include "ui/openwindows.h"
#include "ui/picturesets.h"
#include "ui/programstate.h"
#include "ui/shrinkingclose.h"
#include "ui/trayicon.h"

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

StripWindow::StripWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("StripWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(SettingsAppName);

    positionTimer = new QTimer(this);
    positionTimer->setObjectName(QStringLiteral("positionTimer"));
    positionTimer->setInterval(250);
    connect(positionTimer, &QTimer::timeout, this, &StripWindow::PositionTimerTick);

    m_cards = new CardTracker(this);
    m_deck = new DeckView(this, *m_cards);
    m_menus = BuildMainMenus(this);
    connect(m_deck, &DeckView::cardReleased, this, &StripWindow::cardReleased);
    for (int i = 0; i < 2; ++i) {
        menuPictures[i] = new CardImage(this);
        menuPictures[i]->setObjectName(QStringLiteral("menuPictures(%1)").arg(i));
        menuPictures[i]->setCursor(Qt::PointingHandCursor);
        connect(menuPictures[i], &CardImage::released, this, [this, i](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                menuPictureClicked(i);
        });
    }
    ConnectMenus();
    m_layout = std::make_unique<DeckLayout>(*m_deck, menuPictures);

    // A display change fits the active window into the work area of the screen that holds the strip.
    OnWorkAreaChange(this, [this] { FitActiveWindowToWorkArea(WorkAreaTwips(screen())); });

    Load();
    positionTimer->start();
}

StripWindow::~StripWindow() = default;

void StripWindow::Load()
{
    SetTopMost(this, Settings().FrmMainOntop == 1);
    LocaliseForm(this);
    m_ghost = new TrayIcon(this, m_menus.fileMenu);
    setWindowTitle(SettingsAppName);
    ::PaintBackground(this);
    LoadMenuPictures();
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
    menuPictures[0]->setAccessibleName(ResString(213));
    menuPictures[1]->setAccessibleName(ResString(214));
}

void StripWindow::ConnectMenus()
{
    const MainMenus &m = m_menus;
    connect(m.exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m.alwaysOnTopAction, &QAction::triggered, this, [this](bool checked) {
        ApplyAlwaysOnTop(checked);
        Settings().FrmMainOntop = checked ? 1 : 0;
    });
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
        // "All" runs the five group commands in turn, each with its sound.
        connect(m.cardItems[s][0], &QAction::triggered, this, [this, state] {
            for (CardGroup group : AllCardGroups)
                groupCommand(group, state);
        });
        for (int g = 0; g < 5; ++g) {
            const CardGroup group = CardMenuGroups[g];
            connect(m.cardItems[s][g + 1], &QAction::triggered, this,
                    [this, group, state] { groupCommand(group, state); });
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

void StripWindow::groupCommand(CardGroup group, CardState state)
{
    m_cards->setGroupState(group, state);
    PlaySoundEffect(SoundGroup);
}

void StripWindow::menuPictureClicked(int index)
{
    if (index == 0)
        m_menus.mainMenu->popup(QCursor::pos());
    else if (index == 1)
        m_menus.cardMenu->popup(QCursor::pos());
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
    if (!MainWindowReady || !isVisible()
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

void StripWindow::FitWindowToLayout()
{
    DockWindow(m_outer, Settings().CardLayout, WorkAreaTwips());
    m_layout->PositionCardImages(Settings().CardLayout);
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
    if (!MainWindowReady)
        return;
    ::PaintBackground(this);
    if (!(windowState() & Qt::WindowMinimized) && Settings().FrmMainCentered == 1)
        CenterMainWindow();
    ApplyLayout();
}

void StripWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    rememberNormalGeometry();
}

void StripWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rememberNormalGeometry();
    ResizeWork();
}

void StripWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        ResizeWork();
}

void StripWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window manager drops its states when a window is withdrawn, and may
    // map a restored window before it reads them: say it now and again once mapped.
    SetSkipTaskbar(this, true);
    QTimer::singleShot(250, this, [this] { SetSkipTaskbar(this, true); });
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
    if (frame != m_placedFrame && MainWindowReady) {
        m_outer.SetHeight(m_placedSize.height());
        m_outer.SetWidth(m_placedSize.width());
    }
    m_placedSize = QSize();
}

void StripWindow::PositionTimerTick()
{
    if (Settings().FrmMainCentered != 1)
        return;
    const int left = m_outer.Left();
    const int top = m_outer.Top();
    if (left != LastLeft || top != LastTop) {
        LastLeft = left;
        LastTop = top;
        CenterMainWindow();
    }
}

void StripWindow::closeEvent(QCloseEvent *event)
{
    if (!HandleCloseRequest(this, [this] { QueryUnload(); })) {
        event->ignore();
        return;
    }
    event->accept();
    emit unloaded();
}

void StripWindow::QueryUnload()
{
    MainWindowReady = false;
    // Nothing may move the window once it starts shrinking away.
    positionTimer->stop();
    // Hidden by the tray icon counts as minimised: it shows again for the close.
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) || isHidden()) {
        setWindowState(Qt::WindowNoState);
        show();
        repaint();
    }
    SettingsTable &settings = Settings();
    settings.FrmMainHeight = m_normalTwips.height();
    settings.FrmMainLeft = m_normalTwips.left();
    settings.FrmMainTop = m_normalTwips.top();
    settings.FrmMainWidth = m_normalTwips.width();
    SaveSettings();
    CloseOtherWindows(this);
    PlaySoundEffect(SoundExit);
}
