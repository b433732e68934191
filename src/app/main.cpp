#include "app/application.h"
#include "model/cards/commandline.h"
#include "model/base/diagnostics.h"
#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "platform/session/oneinstance.h"
#include "platform/sound/waveplayer.h"
#include "ui/strip/firstframe.h"
#include "ui/pictures/picturesets.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    TraceStartup("main");
    // The command line is read first, in the system's language: a bad one changes
    // nothing, here or in a strip already running, and needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(arguments.value(0)).fileName();
    LoadStringTableFor(QLocale::system());
    const ParsedCommandLine line = ParseCommandLine(arguments);
    switch (line.outcome) {
    case ParsedCommandLine::Outcome::Help:
        std::fputs(qPrintable(CommandLineHelp(program)), stdout);
        return EXIT_SUCCESS;
    case ParsedCommandLine::Outcome::Version:
        std::printf("Orvane Tallyboard %s\n", ORVANE_VERSION_TEXT);
        return EXIT_SUCCESS;
    case ParsedCommandLine::Outcome::Error:
        std::fprintf(stderr, "%s\n", qPrintable(line.error));
        return 2;
    case ParsedCommandLine::Outcome::Run:
        break;
    }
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
    // One strip per user and display: a later start hands its command line to the
    // first and ends, without building a window system connection of its own.
    // A strip that is ending leaves the lock to this start, which then runs the next strip.
    OneInstance instance;
    if (instance.claim() == OneInstance::Claim::Second) {
        QCoreApplication handing(argc, argv);
        switch (instance.handOver(arguments)) {
        case OneInstance::HandOver::Done:
            return EXIT_SUCCESS;
        case OneInstance::HandOver::NoAnswer:
            std::fprintf(stderr, "%s\n", qPrintable(ResString(TextId::StripNotAnswering).arg(program)));
            return EXIT_FAILURE;
        case OneInstance::HandOver::Claimed:
            break;
        }
    }
    TraceStartup("first strip of this display");
    QApplication app(argc, argv);
    TraceStartup("application object");
    QApplication::setApplicationName(SettingsAppName);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    // From here on an end signal saves and ends, whatever the start has got to.
    Application::instance().catchEndings();

    // The system's language where the program has its texts (read above), English elsewhere; Qt's own texts too.
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    TraceStartup("texts loaded");
    LoadSettings();
    TraceStartup("settings loaded");
    Application::instance().useSystemSound();
    Application::instance().start();
    Application::instance().takeCommandsFromOutside(instance.holdsLock() ? &instance : nullptr);
    // With no strip running, the strip starts and then carries the command out.
    if (!line.commands.isEmpty())
        QMetaObject::invokeMethod(
            &app, [commands = line.commands] { Application::instance().carryOut(commands); }, Qt::QueuedConnection);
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
    Application::instance().finish();
    return status;
}
