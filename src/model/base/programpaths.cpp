#include "model/base/programpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

QString StripPath(const QString &text)
{
#ifdef Q_OS_WIN
    const qsizetype cut = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
#else
    const qsizetype cut = text.lastIndexOf(QLatin1Char('/'));
#endif
    return text.mid(cut + 1);
}

QStringList ModuleCandidates(const QString &name)
{
    QStringList candidates{QCoreApplication::applicationDirPath() + QStringLiteral("/" ORVANE_BIN_TO_MODULE_DIR "/")
                           + name};
    for (const QString &folder : QCoreApplication::libraryPaths())
        candidates << folder + QStringLiteral("/orvane/") + name;
    return candidates;
}
