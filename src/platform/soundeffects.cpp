/*
 * Routes sound effects by numeric id and wave files to one player: the one installed with
 * SetWavePlayer, else the system player, created on the first call that finds none installed.
 */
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
        // Created once and kept for the process; installing a player later hides it without
        // destroying it.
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

void PlayWaveFile(const QString &path, std::function<void()> finished)
{
    // The switch first: with the sounds off, the sound system is not even asked.
    if (Settings().SoundOnOff != 1 || !SoundDeviceAvailable()) {
        if (finished)
            finished();
        return;
    }
    CurrentWavePlayer().play(path, std::move(finished));
}

void PlaySoundEffect(int id, std::function<void()> finished)
{
    // Ids outside 0 to SoundEffectCount - 1 play nothing but still call finished.
    const bool known = id >= 0 && id < SoundEffectCount;
    if (!known || Settings().SoundEnabled[id] != 1) {
        if (finished)
            finished();
        return;
    }
    PlayWaveFile(Settings().SoundPath[id], std::move(finished));
}
