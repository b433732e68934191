#include "ui/trayicon.h"

#include "ui/programstate.h"
#include "model/settingstable.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {
bool trayIconShown = false;
bool restoreMaximized = false;
// The newest TrayIcon: the icon always belongs to it.
QPointer<TrayIcon> currentGhost;
} // namespace

TrayIcon::TrayIcon(QWidget *mainWindow, QMenu *fileMenu)
    : QObject(mainWindow)
    , m_main(mainWindow)
    , m_fileMenu(fileMenu)
{
    setObjectName(QStringLiteral("TrayIcon"));
    m_icon = new QSystemTrayIcon(mainWindow->windowIcon(), this);
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setToolTip(SettingsAppName);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            LeftClick();
        else if (reason == QSystemTrayIcon::Context)
            RightClick();
    });
    currentGhost = this;
    if (Settings().SystrayIconOnOff == 1)
        AddTrayIcon();
}

TrayIcon::~TrayIcon()
{
    if (currentGhost == this && trayIconShown)
        RemoveTrayIcon();
}

bool TrayIcon::ignoringIcon() const
{
    return OptionsDialogOpen || AboutBoxOpen || LicenceViewerOpen || !m_main;
}

void TrayIcon::LeftClick()
{
    if (ignoringIcon())
        return;
    QWidget *main = m_main;
    const bool hide = Settings().HideWhenMinimized == 1;
    const Qt::WindowStates state = main->windowState();
    // Hidden counts as minimised: the window system may have dropped the state on withdrawal.
    if ((state & Qt::WindowMinimized) || main->isHidden()) {
        main->setWindowState(Qt::WindowNoState);
        main->show();
        main->repaint();
        if (restoreMaximized) {
            main->setWindowState(Qt::WindowMaximized);
            restoreMaximized = false;
        }
    } else {
        if (state & Qt::WindowMaximized) {
            restoreMaximized = true;
            main->setWindowState(Qt::WindowNoState);
            main->show();
            main->repaint();
        }
        // Hidden first: asking the window manager to iconify a window that is
        // about to be withdrawn races with the withdrawal.
        if (hide)
            main->hide();
        main->setWindowState(Qt::WindowMinimized);
    }
}

void TrayIcon::RightClick()
{
    if (ignoringIcon() || !m_fileMenu)
        return;
    m_fileMenu->popup(QCursor::pos());
}

void AddTrayIcon()
{
    // Without a tray on the desktop Qt shows nothing and says nothing; it docks
    // the icon should a tray appear later.
    // Docking the icon talks to the tray host; the main window need not wait for it.
    if (currentGhost) {
        QSystemTrayIcon *icon = currentGhost->icon();
        QMetaObject::invokeMethod(
            icon, [icon] { icon->setVisible(trayIconShown); }, Qt::QueuedConnection);
    }
    trayIconShown = true;
}

void RemoveTrayIcon()
{
    if (currentGhost)
        currentGhost->icon()->hide();
    trayIconShown = false;
}

bool TrayIconShown()
{
    return trayIconShown;
}

bool RestoreMaximized()
{
    return restoreMaximized;
}
