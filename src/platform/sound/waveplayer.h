#pragma once

#include <QString>
#include <functional>
#include <memory>

// Plays wave files. The program's one player sits behind this interface so
// tests can record what would have been heard.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // True when the system has at least one sound output; asked afresh each time.
    virtual bool deviceAvailable() = 0;
    // Starts a file playing and returns. A new play cuts off one still playing.
    // A path that names no playable file gives the desktop's alert sound.
    // finished, when given, is called once: when the sound has ended (however
    // late the output starts it), been cut off or failed, or the output stalled;
    // at once, before play returns, when nothing plays.
    virtual void play(const QString &path, std::function<void()> finished = {}) = 0;
};

// The player on the system's sound output (Qt Multimedia, in a module loaded on
// the first play or by PrepareSoundOutput).
std::unique_ptr<WavePlayer> CreateSystemWavePlayer();

// Loads the sound output module now, so that the first sound need not wait for it.
void PrepareSoundOutput();
