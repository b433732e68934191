#include "app/application.h"
#include "model/diagnostics.h"
#include "model/settingstable.h"
#include "model/stringtable.h"
#include "platform/waveplayer.h"
#include "ui/firstframe.h"
#include "ui/picturesets.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    TraceStartup("main");
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Docking and staying on top need X11 window semantics; on Wayland run
    // through XWayland unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "orvane-tallyboard: no display found (DISPLAY is not set); "
                             "start it from a graphical desktop session.\n");
        return EXIT_FAILURE;
    }
#endif
    QApplication app(argc, argv);
    TraceStartup("application object");
    QApplication::setApplicationName(SettingsAppName);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);

    // The system's language where the program has its texts, English elsewhere; Qt's own texts too.
    LoadStringTableFor(QLocale::system());
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    TraceStartup("texts loaded");
    LoadSettings();
    TraceStartup("settings loaded");
    Application::instance().useSystemSound();
    Application::instance().start();
    TraceStartup("start-up done, event loop next");
    // The window manager reads and converts the icon as it takes a window on: the
    // strip's comes once it is drawn, with the sound output.
    WhenFirstDrawn(Application::instance().mainWindow(), &app, [] {
        TraceStartup("first frame drawn");
        QApplication::setWindowIcon(ProgramIcon({16, 22, 24, 32, 48, 64, 128, 256}));
        PrepareSoundOutput();
        TraceStartup("icon set, sound output loaded");
    });
    const int status = app.exec();
    TraceClose("event loop left");
    return status;
}
