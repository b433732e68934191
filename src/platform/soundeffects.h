#pragma once

#include <QString>

#include <functional>

class WavePlayer;

// The program's sound effects.
enum SoundEffectId {
    SoundSplash = 0,
    SoundButton = 1,
    SoundCheck = 2,
    SoundExit = 3,
    SoundCard = 4,
    SoundGroup = 5,
};

// Plays an effect when its switch, the master switch and the sound device allow
// it. finished, when given, is called once the effect has been heard, at once
// when it stays silent (see WavePlayer::play).
void PlaySoundEffect(int id, std::function<void()> finished = {});

// Plays one wave file when a sound device exists and sounds are on.
void PlayWaveFile(const QString &path, std::function<void()> finished = {});

bool SoundDeviceAvailable();

// The player behind the effects; the program's own unless a test installs another.
WavePlayer &CurrentWavePlayer();
void SetWavePlayer(WavePlayer *player);
