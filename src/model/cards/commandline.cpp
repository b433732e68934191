#include "model/cards/commandline.h"

#include "model/cards/cardentry.h"
#include "model/text/stringtable.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>

namespace {

// Qt's own options, which QApplication takes out of the command line when it is
// built; the command line is read before that, so they pass unremarked.
constexpr const char *QtValueOptions[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "geometry",           "qwindowicon",   "qwindowtitle",
                                          "session",         "display",            "name",          "style",
                                          "stylesheet",      "qmljsdebugger"};
constexpr const char *QtFlagOptions[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};

struct CommandOption {
    const char *name;
    StripCommand::Kind kind;
    TextId help;
    bool takesCard;
};
constexpr CommandOption CommandOptions[] = {
    {"new-hand", StripCommand::Kind::NewHand, TextId::NewHandOptionHelp, false},
    {"undo", StripCommand::Kind::Undo, TextId::UndoOptionHelp, false},
    {"redo", StripCommand::Kind::Redo, TextId::RedoOptionHelp, false},
    {"play", StripCommand::Kind::Play, TextId::PlayOptionHelp, true},
    {"mark", StripCommand::Kind::Mark, TextId::MarkOptionHelp, true},
    {"toggle", StripCommand::Kind::Toggle, TextId::ToggleOptionHelp, false},
};

const CommandOption *CommandOptionNamed(const QString &name)
{
    for (const CommandOption &option : CommandOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

// The parser of the program's options. Qt's options are single-dash words
// ("-platform xcb"), so every single-dash word is read as a long option.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    Parser()
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(ResString(TextId::CommandLineAbout));
        for (const CommandOption &option : CommandOptions) {
            if (option.takesCard)
                parser.addOption({QLatin1String(option.name), ResString(option.help),
                                  ResString(TextId::CardCodeValueName)});
            else
                parser.addOption({QLatin1String(option.name), ResString(option.help)});
        }
        for (const char *name : QtValueOptions) {
            QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char *name : QtFlagOptions) {
            QCommandLineOption option{QString::fromLatin1(name)};
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

QString ProgramName(const QStringList &arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("orvane-tallyboard") : name;
}

ParsedCommandLine Failed(const QString &program, const QString &what)
{
    ParsedCommandLine line;
    line.outcome = ParsedCommandLine::Outcome::Error;
    line.error = what + QLatin1Char('\n') + ResString(TextId::TryHelp).arg(program);
    return line;
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList &arguments)
{
    Parser p;
    const QString program = ProgramName(arguments);
    QStringList withProgram = arguments;
    if (withProgram.isEmpty())
        withProgram << program;
    if (!p.parser.parse(withProgram))
        return Failed(program, program + QStringLiteral(": ") + p.parser.errorText());
    ParsedCommandLine line;
    // --help-all, Qt's help with its own options, is the same help here.
    if (p.parser.isSet(p.help) || p.parser.isSet(QStringLiteral("help-all"))) {
        line.outcome = ParsedCommandLine::Outcome::Help;
        return line;
    }
    if (p.parser.isSet(p.version)) {
        line.outcome = ParsedCommandLine::Outcome::Version;
        return line;
    }
    if (const QStringList extra = p.parser.positionalArguments(); !extra.isEmpty())
        return Failed(program, ResString(TextId::UnexpectedArgument).arg(program, extra.first()));
    // The commands in the order given; each option's values come in that order too.
    QHash<QString, int> valuesTaken;
    for (const QString &name : p.parser.optionNames()) {
        const CommandOption *option = CommandOptionNamed(name);
        if (!option)
            continue;
        StripCommand command{option->kind, {}};
        if (option->takesCard) {
            const QString code = p.parser.values(name).value(valuesTaken[name]++);
            const std::optional<CardId> card = CardFromCode(code.trimmed());
            if (!card)
                return Failed(program, ResString(TextId::NoCardCode).arg(program, code));
            command.card = *card;
        }
        line.commands.append(command);
    }
    return line;
}

QString CommandLineHelp(const QString &program)
{
    Parser p;
    // Read before QCoreApplication exists, Qt names no program in the usage line.
    return p.parser.helpText().replace(QStringLiteral("<executable_name>"), program);
}
