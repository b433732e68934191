#pragma once

#include <QObject>
#include <QPointer>

#include "app/frmmain.h"

// The program's start and its end: the windows in their order at start, and
// the end of the program once the main window's close has run.
class Application : public QObject {
    Q_OBJECT

public:
    static Application &instance();

    void StartApplication();
    // Closes the main window and starts again from the stored reset values.
    void RestartWithResetSettings();

    FrmMain *mainWindow() const { return m_main; }

private:
    void connectCommands(FrmMain *window);
    void mainWindowUnloaded();

    QPointer<FrmMain> m_main;
    bool m_restarting = false;
};
