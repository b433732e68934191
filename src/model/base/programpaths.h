#pragma once

#include <QString>
#include <QStringList>

// The folder that holds the program's data folders (media, tips, EULA, help),
// without a trailing separator.
QString ProgramDirectory();

// Tests run the program's code from another folder than the program's.
void SetProgramDirectoryForTesting(const QString &dir);

// The file name at the end of a path: what follows its last path separator.
QString StripPath(const QString &text);

// Where a module of the program may be: beside the installed program's
// libraries, or in an "orvane" folder of Qt's library paths (the build tree,
// QT_PLUGIN_PATH).
QStringList ModuleCandidates(const QString &name);
