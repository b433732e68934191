#pragma once

#include "settings/programpaths.h"
#include "settings/settingsstore.h"
#include "settings/settingstable.h"

#include <QDir>
#include <QFile>

// Every test starts from a first run: an empty store in the test's own config
// folder and the data folders of the source tree.
inline void StartFromFirstRun()
{
    QFile::remove(SettingsStore::DefaultIniPath());
    SetProgramDirectoryForTesting(qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/data"));
    LoadSettings();
}
