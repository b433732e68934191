#include "platform/soundeffects.h"
#include "model/settingstable.h"
#include "platform/waveplayer.h"

namespace {
WavePlayer *&InstalledPlayer()
{
    static WavePlayer *player = nullptr;
    return player;
}
} // namespace

WavePlayer &CurrentWavePlayer()
{
    if (!InstalledPlayer()) {
        static std::unique_ptr<WavePlayer> system = CreateSystemWavePlayer();
        return *system;
    }
    return *InstalledPlayer();
}

void SetWavePlayer(WavePlayer *player)
{
    InstalledPlayer() = player;
}

bool SoundDeviceAvailable()
{
    return CurrentWavePlayer().deviceAvailable();
}

void PlayWaveFile(const QString &path, int flags)
{
    if (!SoundDeviceAvailable())
        return;
    if (Settings().SoundOnOff != 1)
        return;
    CurrentWavePlayer().play(path, flags == PlaySync);
}

void PlaySoundEffect(int id)
{
    if (id < 0 || id >= SoundEffectCount)
        return;
    const SettingsTable &settings = Settings();
    if (settings.SoundEnabled[id] != 1)
        return;
    PlayWaveFile(settings.SoundPath[id], id == SoundExit ? PlaySync : PlayAsync);
}
