#pragma once

#include "model/hand/handstate.h"
#include "model/base/programpaths.h"
#include "model/settings/settingsstore.h"
#include "model/settings/settingstable.h"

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
