#include "app/application.h"

#include "app/desktopstate.h"
#include "app/frmmain.h"
#include "app/programstate.h"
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
    m_main = new FrmMain;
    connect(m_main, &FrmMain::unloaded, this, &Application::mainWindowUnloaded);
    m_main->PlaceWindow(settings.FrmMainTop, settings.FrmMainLeft, settings.FrmMainHeight, settings.FrmMainWidth);
    m_main->ApplyAlwaysOnTop(settings.FrmMainOntop == 1);
    MainWindowReady = true;
    m_main->show();
    emit mainWindowShown(m_main);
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
