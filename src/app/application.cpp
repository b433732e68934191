#include "app/application.h"

#include "app/desktopstate.h"
#include "app/frmmain.h"
#include "app/programstate.h"
#include "dialogs/frmabout.h"
#include "dialogs/frmeula.h"
#include "dialogs/frmoptions.h"
#include "dialogs/frmsplash.h"
#include "dialogs/frmtip.h"
#include "settings/settingstable.h"

#include <QApplication>

Application &Application::instance()
{
    static Application app;
    return app;
}

void Application::StartApplication()
{
    const SettingsTable &settings = Settings();
    ApplyTaskListVisibility(settings.ShowInTaskList != 0);
    QPointer<FrmSplash> splash;
    if (settings.SplashOnOff == 1) {
        splash = ShowSplash(false);
        // Drawn before the main window, whose loading takes a moment.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_main = new FrmMain;
    connectCommands(m_main);
    m_main->PlaceWindow(settings.FrmMainTop, settings.FrmMainLeft, settings.FrmMainHeight, settings.FrmMainWidth);
    m_main->ApplyAlwaysOnTop(settings.FrmMainOntop == 1);
    MainWindowReady = true;
    m_main->show();
    if (splash)
        splash->raise();
    if (settings.TipsOnOff == 1) {
        ShowTip(m_main);
        if (splash)
            splash->raise();
    }
}

void Application::connectCommands(FrmMain *window)
{
    connect(window, &FrmMain::unloaded, this, &Application::mainWindowUnloaded);
    connect(window, &FrmMain::splashRequested, this, [] { ShowSplash(true); });
    connect(window, &FrmMain::tipsRequested, window, [window] { ShowTip(window); });
    connect(window, &FrmMain::aboutRequested, window, [window] { ShowAbout(window); });
    connect(window, &FrmMain::eulaRequested, window, [window] { ShowEula(window); });
    connect(window, &FrmMain::optionsRequested, window, [window] { ShowFrmOptions(window); });
}

void Application::RestartWithResetSettings()
{
    if (!m_main)
        return;
    m_restarting = true;
    m_main->close();
}

void Application::mainWindowUnloaded()
{
    if (m_restarting) {
        m_restarting = false;
        ResetSettings();
        LoadSettings();
        StartApplication();
        return;
    }
    // Tool windows do not count as last windows for Qt: the program ends here.
    QCoreApplication::quit();
}
