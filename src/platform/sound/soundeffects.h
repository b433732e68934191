#pragma once

#include <QString>

#include <functional>

class WavePlayer;

// The program's sound effects.
enum class SoundEffect { Splash, Button, Check, Exit, Card, Group };

// The settings slot an effect's switch and file are stored in (SoundEffectOnOff<n>, SoundEffect<n>).
int SoundSlot(SoundEffect effect);

// Plays an effect when its switch, the master switch and the sound device allow
// it. finished, when given, is called once the effect has been heard, at once
// when it stays silent (see WavePlayer::play).
void PlaySoundEffect(SoundEffect effect, std::function<void()> finished = {});

// Plays one wave file when a sound device exists and sounds are on.
void PlayWaveFile(const QString &path, std::function<void()> finished = {});

bool SoundDeviceAvailable();

// The player behind the effects: the one installed (the application's on the
// system's sound output, or a test's), else a silent one.
WavePlayer &CurrentWavePlayer();
void SetWavePlayer(WavePlayer *player);
