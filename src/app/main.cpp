#include "app/application.h"
#include "model/diagnostics.h"
#include "model/settingstable.h"
#include "model/stringtable.h"
#include "platform/waveplayer.h"
#include "ui/firstframe.h"
#include "ui/picturesets.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {
// The same pictures the icon theme gets at install; PNGs spare loading the SVG plugins at start.
QIcon ProgramIcon(std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(BuiltInPicture(QStringLiteral(":/icons/hicolor/%1x%1/apps/" ORVANE_APP_ID).arg(size)));
    return icon;
}
} // namespace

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
    // The card faces decode on another core while the application object is built.
    PreloadCardPictures();
    QApplication app(argc, argv);
    TraceStartup("application object");
    QApplication::setApplicationName(SettingsAppName);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    // The sizes frames, task bars and the tray show come at once; the large ones, which the
    // window manager reads and converts as it takes the window on, once the strip is drawn.
    QApplication::setWindowIcon(ProgramIcon({16, 32, 48}));
    QApplication::setQuitOnLastWindowClosed(false);
    TraceStartup("window icon set");

    // The system's language where the program has its texts, English elsewhere; Qt's own texts too.
    LoadStringTableFor(QLocale::system());
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    TraceStartup("texts loaded");
    LoadSettings();
    TraceStartup("settings loaded");
    Application::instance().StartApplication();
    TraceStartup("start-up done, event loop next");
    WhenFirstDrawn(Application::instance().mainWindow(), &app, [] {
        TraceStartup("first frame drawn");
        QApplication::setWindowIcon(ProgramIcon({16, 22, 24, 32, 48, 64, 128, 256}));
        PrepareSoundOutput();
        TraceStartup("large icons set, sound output loaded");
    });
    return app.exec();
}
