#include "app/frmmain.h"

#include "app/desktopstate.h"
#include "app/localise.h"
#include "app/openwindows.h"
#include "app/programstate.h"
#include "app/screen.h"
#include "app/stringtable.h"
#include "appearance/topmost.h"
#include "cards/cardclick.h"
#include "cards/cardimage.h"
#include "cards/deck.h"
#include "cards/picturesets.h"
#include "settings/settingstable.h"
#include "sound/soundeffects.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

FrmMain::FrmMain(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(SettingsAppName);

    TimerPosition = new QTimer(this);
    TimerPosition->setObjectName(QStringLiteral("TimerPosition"));
    TimerPosition->setInterval(250);
    connect(TimerPosition, &QTimer::timeout, this, &FrmMain::PositionTimerTick);

    m_deck = new Deck(this);
    connect(m_deck, &Deck::cardReleased, this,
            [this](CardGroup group, int index, Qt::MouseButton button) { CardMouseUp(*m_deck, group, index, button); });
    for (int i = 0; i < 2; ++i) {
        MenuImg[i] = new CardImage(this);
        MenuImg[i]->setObjectName(QStringLiteral("MenuImg(%1)").arg(i));
        MenuImg[i]->setTag(QStringLiteral("0"));
        MenuImg[i]->setCursor(Qt::PointingHandCursor);
    }
    m_layout = std::make_unique<DeckLayout>(*m_deck, MenuImg);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, [] { FitActiveWindowToWorkArea(); });

    Load();
    TimerPosition->start();
}

FrmMain::~FrmMain() = default;

void FrmMain::Load()
{
    SetTopMost(this, Settings().FrmMainOntop == 1);
    LocaliseForm(this);
    setWindowTitle(SettingsAppName);
    LoadMenuPictures();
}

void FrmMain::LoadMenuPictures()
{
    // The picture numbers come from the string table so a translation can swap them.
    const int mainMenu = static_cast<int>(std::nearbyint(LeadingNumber(ResString(217))));
    const int cardMenu = static_cast<int>(std::nearbyint(LeadingNumber(ResString(216))));
    MenuImg[0]->setPicture(BuiltInPicture(QStringLiteral(":/menu/%1").arg(mainMenu)));
    MenuImg[1]->setPicture(BuiltInPicture(QStringLiteral(":/menu/%1").arg(cardMenu)));
    MenuImg[0]->setToolTip(ResString(213));
    MenuImg[1]->setToolTip(ResString(214));
    MenuImg[0]->setAccessibleName(ResString(213));
    MenuImg[1]->setAccessibleName(ResString(214));
}

void FrmMain::PlaceWindow(int top, int left, int height, int width)
{
    m_outer.SetTop(top);
    m_outer.SetLeft(left);
    m_outer.SetHeight(height);
    m_outer.SetWidth(width);
    m_placedSize = QSize(width, height);
    m_placedFrame = TwipsGeometry::FrameMargins(this);
}

QSizeF FrmMain::clientTwips() const
{
    return QSizeF(width() * TwipsPerPixelX(), height() * TwipsPerPixelY());
}

void FrmMain::ApplyLayout()
{
    m_layout->ApplyLayout(Settings().CardLayout, clientTwips());
}

void FrmMain::FitWindowToLayout()
{
    DockWindow(m_outer, Settings().CardLayout, WorkAreaTwips());
    m_layout->PositionCardImages(Settings().CardLayout);
}

void FrmMain::CenterMainWindow()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QRect area = WorkAreaTwips();
    m_outer.SetLeft(static_cast<int>(std::floor((area.width() - m_outer.Width()) / 2.0)));
    m_outer.SetTop(static_cast<int>(std::floor((area.height() - m_outer.Height()) / 2.0)));
}

void FrmMain::ResizeWork()
{
    if (!MainWindowReady)
        return;
    if (!(windowState() & Qt::WindowMinimized) && Settings().FrmMainCentered == 1)
        CenterMainWindow();
    ApplyLayout();
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeWork();
}

void FrmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        ResizeWork();
}

void FrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window manager drops its states when a window is withdrawn.
    SetSkipTaskbar(this, true);
    SetSkipPager(this, Settings().ShowInTaskList == 0);
    if (!m_placedSize.isEmpty() && m_settleTries == 0)
        settleFrame();
}

// The window manager's frame is known only once it has decorated the window;
// the outer size asked for at placement is then applied again around it.
void FrmMain::settleFrame()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && ++m_settleTries < 50) {
        QTimer::singleShot(20, this, &FrmMain::settleFrame);
        return;
    }
    if (frame != m_placedFrame && !m_closing) {
        m_outer.SetHeight(m_placedSize.height());
        m_outer.SetWidth(m_placedSize.width());
    }
    m_placedSize = QSize();
}

void FrmMain::PositionTimerTick()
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

void FrmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    // The close runs its own steps and unloads the window at their end; a
    // further request while it runs is absorbed.
    event->ignore();
    if (m_closing)
        return;
    m_closing = true;
    QueryUnload();
}

void FrmMain::QueryUnload()
{
    MainWindowReady = false;
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) {
        setWindowState(Qt::WindowNoState);
        show();
        repaint();
    }
    SettingsTable &settings = Settings();
    settings.FrmMainHeight = m_outer.Height();
    settings.FrmMainLeft = m_outer.Left();
    settings.FrmMainTop = m_outer.Top();
    settings.FrmMainWidth = m_outer.Width();
    SaveSettings();
    CloseOtherWindows(this);
    PlaySoundEffect(SoundExit);
    Unload();
}

void FrmMain::Unload()
{
    TimerPosition->stop();
    m_unloading = true;
    close();
    emit unloaded();
}
