#pragma once

#include <QObject>
#include <QPointer>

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

    QSystemTrayIcon *icon() const { return m_icon; }

    // What a left and a right click on the icon do.
    void LeftClick();
    void RightClick();

private:
    bool ignoringIcon() const;

    QPointer<QWidget> m_main;
    QPointer<QMenu> m_fileMenu;
    QSystemTrayIcon *m_icon = nullptr;
};

void AddTrayIcon();
void RemoveTrayIcon();
bool TrayIconShown();
// Set when a click on the icon minimised a maximised main window.
bool RestoreMaximized();
