#pragma once

#include <QObject>
#include <QPointer>

#include "ui/stripwindow.h"

// The program's start and its end: the windows in their order at start, and
// the end of the program once the main window's close has run.
class Application : public QObject {
    Q_OBJECT

public:
    static Application &instance();

    // Where the strip first stands: where it was left, or docked as its layout
    // docks it (after Reset All, whose stored place was made for no layout).
    enum class Placement { Stored, Docked };
    void StartApplication(Placement placement = Placement::Stored);
    // Closes the main window and starts again from the stored reset values.
    void RestartWithResetSettings();

    StripWindow *mainWindow() const { return m_main; }

private:
    Application();
    void connectCommands(StripWindow *window);
    void mainWindowUnloaded();

    QPointer<StripWindow> m_main;
    bool m_restarting = false;
};
