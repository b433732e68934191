/*
 * Routes sound effects and wave files to one player, chosen at each call: the one installed
 * through SetWavePlayer, else a silent player that finishes at once. PlaySoundEffect checks the
 * effect's own switch, then PlayWaveFile checks the master switch and the device before playing.
 * Every path that plays nothing still calls finished.
 */
#include "platform/sound/soundeffects.h"
#include "model/settings/settingstable.h"
#include "platform/sound/waveplayer.h"

namespace {
WavePlayer *&InstalledPlayer()
{
    // A function-local static, so the pointer starts null and exists before any caller needs it.
    static WavePlayer *player = nullptr;
    return player;
}

// The effects' player until one is installed: no device, every play ends at once.
class SilentPlayer final : public WavePlayer {
public:
    bool deviceAvailable() override { return false; }
    void play(const QString &, std::function<void()> finished) override
    {
        if (finished)
            finished();
    }
};
} // namespace

WavePlayer &CurrentWavePlayer()
{
    static SilentPlayer silent;
    return InstalledPlayer() ? *InstalledPlayer() : silent;
}

void SetWavePlayer(WavePlayer *player)
{
    // Only the pointer is kept; null brings back the silent player.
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

int SoundSlot(SoundEffect effect)
{
    switch (effect) {
    case SoundEffect::Splash:
        return 0;
    case SoundEffect::Button:
        return 1;
    case SoundEffect::Check:
        return 2;
    case SoundEffect::Exit:
        return 3;
    case SoundEffect::Card:
        return 4;
    case SoundEffect::Group:
        return 5;
    }
    // Reached only by a value outside the enum's six cases, which falls back to slot 0.
    return 0;
}

void PlaySoundEffect(SoundEffect effect, std::function<void()> finished)
{
    const int slot = SoundSlot(effect);
    if (Settings().SoundEnabled[slot] != 1) {
        if (finished)
            finished();
        return;
    }
    PlayWaveFile(Settings().SoundPath[slot], std::move(finished));
}
