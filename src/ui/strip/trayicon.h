#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// The hidden owner of the notification-area icon: its left click hides and
// restores the main window, its right click pops up the main window's File menu.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    TrayIcon(QWidget *mainWindow, QMenu *fileMenu);
    ~TrayIcon() override;

    QSystemTrayIcon *icon();

    // The icon in the notification area, or not. Without a tray on the desktop
    // Qt shows nothing and docks the icon should a tray appear later.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // Whether a click on the icon can bring the main window back: it is on, and the desktop has a tray.
    bool bringsBack() const;
    // Set when a click on the icon minimised a maximised main window.
    bool restoresMaximized() const { return m_restoreMaximized; }

    // What a left and a right click on the icon do.
    void hideOrRestoreStrip();
    void popUpFileMenu();

signals:
    void shownChanged(bool shown);

private:
    bool ignoringIcon() const;

    QPointer<QWidget> m_main;
    QPointer<QMenu> m_fileMenu;
    QSystemTrayIcon *m_icon = nullptr;
    bool m_shown = false;
    bool m_restoreMaximized = false;
};

// Tests stand in for the desktop: whether it has a tray; none asks the desktop again.
void SetSystemTrayForTesting(std::optional<bool> available);
