#include "app/application.h"

#include "platform/desktop/desktopstate.h"
#include "platform/desktop/screens.h"
#include "ui/strip/stripwindow.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/licencewindow.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/dialogs/splashwindow.h"
#include "ui/dialogs/tipwindow.h"
#include "model/base/diagnostics.h"
#include "model/settings/settingstable.h"
#include "platform/session/endsignals.h"
#include "platform/session/globalkeys.h"
#include "platform/session/oneinstance.h"
#include "platform/sound/soundeffects.h"
#include "platform/sound/waveplayer.h"
#include "ui/strip/firstframe.h"

#include <QApplication>
#include <QSessionManager>
#include <QThread>

#include <algorithm>

Application &Application::instance()
{
    static Application app;
    return app;
}

Application::Application()
{
    ProgramSettings &settings = ProgramSettings::instance();
    // Queued, so that a modal run of the Options dialog has returned before the window that owns it goes.
    connect(&settings, &ProgramSettings::resetRequested, this, &Application::restartWithResetValues,
            Qt::QueuedConnection);
    // The task-list entry covers all the program's windows: it belongs to the application.
    connect(&settings, &ProgramSettings::changed, this, [this](const SettingDef &setting) {
        if (setting.is(&SettingValues::ShowInTaskList))
            m_taskList.setListed(Settings().ShowInTaskList != 0);
    });
}

Application::~Application()
{
    if (m_sound && &CurrentWavePlayer() == m_sound.get())
        SetWavePlayer(nullptr);
}

void Application::useSystemSound()
{
    if (!m_sound)
        m_sound = CreateSystemWavePlayer();
    SetWavePlayer(m_sound.get());
}

void Application::start(Placement placement)
{
    const SettingValues &settings = Settings();
    m_taskList.setListed(settings.ShowInTaskList != 0);
    QPointer<SplashWindow> splash;
    if (settings.SplashOnOff == 1) {
        // On the screen the strip will stand on, before the strip is built.
        splash = ShowSplash(false, ScreenAtTwips(QRect(settings.stripLeft, settings.stripTop,
                                                       settings.stripWidth, settings.stripHeight)));
        // Drawn before the main window, whose loading takes a moment.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        TraceStartup("splash shown");
    }
    m_main = new StripWindow;
    TraceStartup("main window built");
    connectCommands(m_main);
    m_main->placeOuterTwips(settings.stripTop, settings.stripLeft, settings.stripHeight, settings.stripWidth);
    if (placement == Placement::Docked)
        m_main->dockOnceFramed();
    m_main->setAlwaysOnTop(settings.alwaysOnTop == 1);
    m_main->setReady(true);
    TraceStartup("main window placed");
    m_main->show();
    TraceStartup("main window shown");
    if (splash)
        splash->raise();
    if (settings.TipsOnOff == 1) {
        ShowTip(m_main);
        if (splash)
            splash->raise();
        TraceStartup("tip shown");
    }
}

void Application::connectCommands(StripWindow *window)
{
    connect(window, &StripWindow::closed, this, &Application::stripClosed);
    connect(window, &StripWindow::splashRequested, this, [window] { ShowSplash(true, window->screen()); });
    connect(window, &StripWindow::tipsRequested, window, [window] { ShowTip(window); });
    connect(window, &StripWindow::aboutRequested, window, [window] { ShowAbout(window); });
    connect(window, &StripWindow::eulaRequested, window, [window] { ShowEula(window); });
    connect(window, &StripWindow::optionsRequested, window, [window] { ShowOptionsDialog(window); });
}

void Application::restartWithResetValues()
{
    if (!m_main)
        return;
    m_restarting = true;
    m_main->close();
}

void Application::stripClosed()
{
    if (m_restarting) {
        m_restarting = false;
        ResetSettings();
        LoadSettings();
        start(Placement::Docked);
        return;
    }
    // Tool windows do not count as last windows for Qt: the program ends here,
    // once the window is hidden and the event loop has told the window system:
    // the program's teardown must not keep it on screen.
    TraceClose("program quits next");
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Application::catchEndings()
{
    if (m_endSignals)
        return;
    m_endSignals = new EndSignals(this);
    connect(m_endSignals, &EndSignals::received, this, [this](int signal) {
        qCInfo(lcOutside) << "ended by signal" << signal;
        endQuietly();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { saveForSession(); },
            Qt::DirectConnection);
    // The session manager's last word (and any other quit) comes as a Quit event, which Qt
    // would refuse while any window refuses its close.
    qApp->installEventFilter(this);
}

void Application::takeCommandsFromOutside(OneInstance *instance)
{
    catchEndings();
    if (instance) {
        connect(instance, &OneInstance::commandLineReceived, this, [this, instance](const QStringList &arguments) {
            // A strip that is closing takes no command: the later start runs the next
            // strip, unless this program starts it (Reset All).
            if (!m_main || !m_main->isReady()) {
                if (!m_restarting)
                    instance->stopListening();
                return;
            }
            const ParsedCommandLine line = ParseCommandLine(arguments);
            // The later start has read its line already; anything else from the socket is no command.
            if (line.outcome != ParsedCommandLine::Outcome::Run)
                return;
            // A start ends with the strip on the screen: hidden or minimised, it comes
            // back, without the focus, unless the start's own toggle decides.
            const bool toggles = std::any_of(line.commands.begin(), line.commands.end(), [](const StripCommand &c) {
                return c.kind == StripCommand::Kind::Toggle;
            });
            if (!line.commands.isEmpty() && !toggles && !m_main->isOnScreen())
                m_main->bringForward(false);
            carryOut(line.commands);
        });
        instance->listen();
    }
    if (!m_globalKeys && GlobalKeys::available()) {
        m_globalKeys = new GlobalKeys(this);
        connect(m_globalKeys, &GlobalKeys::pressed, this, [this](GlobalKeys::Key key) {
            using Kind = StripCommand::Kind;
            const Kind kind = key == GlobalKeys::Key::NewHand ? Kind::NewHand
                              : key == GlobalKeys::Key::Undo  ? Kind::Undo
                                                              : Kind::Toggle;
            carryOut({{kind, {}}});
        });
        connect(m_globalKeys, &GlobalKeys::pendingChanged, this, [this](const QString &code) {
            if (m_main)
                m_main->showTypedCode(code);
        });
        connect(m_globalKeys, &GlobalKeys::cardTyped, this, [this](CardId card, bool marked) {
            carryOut({{marked ? StripCommand::Kind::Mark : StripCommand::Kind::Play, card}});
        });
        // The keys are grabbed once the strip is drawn: the start does not wait for the round trips.
        const auto follow = [this] { m_globalKeys->setEnabled(Settings().GlobalKeys == 1); };
        if (m_main)
            WhenFirstDrawn(m_main, m_globalKeys, follow);
        else
            follow();
        connect(&ProgramSettings::instance(), &ProgramSettings::changed, m_globalKeys, [this](const SettingDef &setting) {
            if (setting.is(&SettingValues::GlobalKeys))
                m_globalKeys->setEnabled(Settings().GlobalKeys == 1);
        });
    }
}

void Application::carryOut(const QList<StripCommand> &commands)
{
    if (!m_main)
        return;
    if (commands.isEmpty())
        m_main->bringForward(true);
    for (const StripCommand &command : commands)
        if (m_main)
            m_main->carryOut(command);
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        endQuietly();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Application::endQuietly()
{
    m_restarting = false;
    // Before the event loop runs (a signal read while the splash is drawn) an exit would be forgotten.
    if (QThread::currentThread()->loopLevel() == 0) {
        QMetaObject::invokeMethod(this, &Application::endQuietly, Qt::QueuedConnection);
        return;
    }
    // Every event loop ends, the nested ones of an open question or entry first:
    // their callers go on as for a No or a Cancel, and the strip saves and goes
    // once the main loop has ended (finish), whatever window is still open.
    TraceClose("event loops end");
    QCoreApplication::exit(0);
}

void Application::finish()
{
    m_restarting = false;
    if (m_main)
        m_main->closeQuietly();
}

void Application::saveForSession()
{
    if (m_main)
        m_main->saveEverything(StripWindow::Ending::MayGoOn);
    else
        SaveSettings();
}
