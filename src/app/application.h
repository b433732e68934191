#pragma once

#include <QObject>
#include <QPointer>

#include "model/cards/commandline.h"
#include "platform/desktop/desktopstate.h"
#include "ui/strip/stripwindow.h"

#include <memory>

class EndSignals;
class GlobalKeys;
class OneInstance;
class WavePlayer;

// The program's start and its end: the windows in their order at start, and
// the end of the program once the main window's close has run.
class Application : public QObject {
    Q_OBJECT

public:
    static Application &instance();

    // Where the strip first stands: where it was left, or docked as its layout
    // docks it (after Reset All, whose stored place was made for no layout).
    enum class Placement { Stored, Docked };
    // Shows the splash, the strip and the tip of the day as the settings ask.
    void start(Placement placement = Placement::Stored);
    // Closes the main window and starts again from the stored reset values.
    void restartWithResetValues();
    // The effects play on the system's sound output (tests install players of their own).
    void useSystemSound();

    StripWindow *mainWindow() const { return m_main; }

    // The endings from outside, caught from the program's start on: the desktop's
    // end signals (SIGTERM, SIGINT, SIGHUP), its session's logout (the save it asks
    // for, then its Quit) and any other quit.
    void catchEndings();
    // Commands from outside the strip, and the endings: the command lines of later
    // starts (the one instance's, when this start holds it), the global keys.
    void takeCommandsFromOutside(OneInstance *instance);
    // Carries the commands out on the strip in their order; none brings the strip
    // forward (a later start without a command).
    void carryOut(const QList<StripCommand> &commands);
    // An end asked for from outside: as the close box, without questions or sounds,
    // whatever is open. Ends the event loops; finish then saves and closes.
    void endQuietly();
    // The program's last step, once the event loop has ended: a strip still
    // there (an end from outside) saves and goes without a question or a sound.
    void finish();
    // The session's logout or shutdown: everything saved, nothing asked.
    void saveForSession();
    GlobalKeys *globalKeys() const { return m_globalKeys; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Application();
    ~Application() override;
    void connectCommands(StripWindow *window);
    void stripClosed();

    QPointer<StripWindow> m_main;
    bool m_restarting = false;
    TaskListVisibility m_taskList;
    std::unique_ptr<WavePlayer> m_sound;
    EndSignals *m_endSignals = nullptr;
    GlobalKeys *m_globalKeys = nullptr;
};
