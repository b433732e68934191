#pragma once

#include "model/handstate.h"
#include "model/programpaths.h"
#include "model/settingsstore.h"
#include "model/settingstable.h"

#include <QDir>
#include <QFile>

// Every test starts from a first run: an empty store in the test's own config
// folder, no hand kept, and the data folders of the source tree.
inline void StartFromFirstRun()
{
    QFile::remove(SettingsStore::DefaultIniPath());
    QFile::remove(HandStatePath());
    SetProgramDirectoryForTesting(qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/data"));
    LoadSettings();
}
