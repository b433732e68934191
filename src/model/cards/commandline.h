#pragma once

#include "model/cards/cardmodel.h"

#include <QList>
#include <QString>
#include <QStringList>

// One thing the strip is asked to do from outside it: from the command line, from
// a second start, or from a global key.
struct StripCommand {
    enum class Kind { NewHand, Undo, Redo, Play, Mark, Toggle };
    Kind kind = Kind::NewHand;
    CardId card{}; // Play and Mark
    bool operator==(const StripCommand &) const = default;
};

// A command line read: what to do with it, and the commands in the order given.
struct ParsedCommandLine {
    enum class Outcome {
        Run,     // start the strip, or hand the commands to the one running
        Help,    // print the help text and end
        Version, // print the version and end
        Error,   // print the message on standard error and end with 2
    };
    Outcome outcome = Outcome::Run;
    QList<StripCommand> commands;
    QString error; // Error: what is wrong, and where to look
};

// The program's command line, the program's name first. Card codes are read as
// typed codes are (CardFromCode); a code that names no card, an unknown option or
// an argument of its own is an error. Qt's own options (-platform, -style, ...)
// are accepted and left to QApplication.
ParsedCommandLine ParseCommandLine(const QStringList &arguments);

// The text --help prints, the usage line naming the program as it was started.
QString CommandLineHelp(const QString &program);
