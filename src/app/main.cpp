#include "app/application.h"
#include "ui/picturesets.h"
#include "model/settingstable.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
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
    PreloadCardPictures();
    QApplication::setApplicationName(SettingsAppName);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    // The same pictures the icon theme gets at install; PNGs spare loading the SVG plugins at start.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/" ORVANE_APP_ID ".png").arg(size));
    QApplication::setWindowIcon(icon);
    QApplication::setQuitOnLastWindowClosed(false);

    LoadSettings();
    Application::instance().StartApplication();
    return app.exec();
}
