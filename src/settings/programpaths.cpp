#include "settings/programpaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}
} // namespace

QString ProgramDirectory()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

void SetProgramDirectoryForTesting(const QString &dir)
{
    overrideDir() = dir;
}
