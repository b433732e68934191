#include "settings/programpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    // Beside the executable in the build tree and in a portable folder; in the
    // installed data folder otherwise.
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath());
    if (QFileInfo(beside + QStringLiteral("/media")).isDir())
        return beside;
    const QString installed = QDir::cleanPath(beside + QStringLiteral("/" ORVANE_BIN_TO_DATA_DIR));
    if (QFileInfo(installed + QStringLiteral("/media")).isDir())
        return installed;
    return beside;
}

void SetProgramDirectoryForTesting(const QString &dir)
{
    overrideDir() = dir;
}
