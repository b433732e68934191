#include "ui/strip/trayicon.h"
#include "ui/strip/firstframe.h"
#include "ui/pictures/picturesets.h"

#include "model/settings/settingstable.h"
#include "ui/common/secondarywindow.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>

TrayIcon::TrayIcon(QWidget *mainWindow, QMenu *fileMenu)
    : QObject(mainWindow)
    , m_main(mainWindow)
    , m_fileMenu(fileMenu)
{
    setObjectName(QStringLiteral("TrayIcon"));
    if (Settings().SystrayIconOnOff == 1)
        setShown(true);
    // A greyed switch leaves the icon as it is.
    connect(&ProgramSettings::instance(), &ProgramSettings::changed, this, [this](const SettingDef &setting) {
        if (setting.is(&SettingValues::SystrayIconOnOff) && Settings().SystrayIconOnOff != 2)
            setShown(Settings().SystrayIconOnOff == 1);
    });
}

TrayIcon::~TrayIcon() = default;

// Made when first needed: asking the desktop which tray it has takes round trips
// on the session bus, which the main window's first frame need not wait for.
QSystemTrayIcon *TrayIcon::icon()
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(ProgramIcon({16, 22, 24, 32, 48, 64}), this);
        m_icon->setObjectName(QStringLiteral("TrayIcon"));
        m_icon->setToolTip(SettingsAppName);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                hideOrRestoreStrip();
            else if (reason == QSystemTrayIcon::Context)
                popUpFileMenu();
        });
    }
    return m_icon;
}

bool TrayIcon::ignoringIcon() const
{
    if (!m_main)
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        const auto *secondary = qobject_cast<const SecondaryWindow *>(window);
        return secondary && secondary->blocksTrayIcon();
    });
}

void TrayIcon::hideOrRestoreStrip()
{
    if (ignoringIcon())
        return;
    QWidget *main = m_main;
    // Hidden, the window comes back through the icon alone.
    const bool hide = Settings().HideWhenMinimized == 1 && bringsBack();
    const Qt::WindowStates state = main->windowState();
    // Hidden counts as minimised: the window system may have dropped the state on withdrawal.
    if ((state & Qt::WindowMinimized) || main->isHidden()) {
        main->setWindowState(Qt::WindowNoState);
        main->show();
        main->repaint();
        if (m_restoreMaximized) {
            main->setWindowState(Qt::WindowMaximized);
            m_restoreMaximized = false;
        }
    } else {
        if (state & Qt::WindowMaximized) {
            m_restoreMaximized = true;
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

void TrayIcon::popUpFileMenu()
{
    if (ignoringIcon() || !m_fileMenu)
        return;
    m_fileMenu->popup(QCursor::pos());
}

namespace {
std::optional<bool> &TrayForTesting()
{
    static std::optional<bool> available;
    return available;
}
} // namespace

void SetSystemTrayForTesting(std::optional<bool> available)
{
    TrayForTesting() = available;
}

bool TrayIcon::bringsBack() const
{
    // A desktop without a tray shows no icon, whatever the setting says.
    return m_shown && TrayForTesting().value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

void TrayIcon::setShown(bool shown)
{
    const bool changed = shown != m_shown;
    m_shown = shown;
    if (changed)
        emit shownChanged(shown);
    if (!shown) {
        if (m_icon)
            m_icon->hide();
        // A window hidden in the tray would have no way back: minimised, it keeps a task-bar button.
        if (m_main && m_main->isHidden() && (m_main->windowState() & Qt::WindowMinimized))
            m_main->show();
        return;
    }
    // Docking the icon talks to the tray host; the main window need not wait for it.
    WhenFirstDrawn(m_main, this, [this] { icon()->setVisible(m_shown); });
}
