#pragma once

#include <QString>
#include <memory>

// Plays wave files. The program's one player sits behind this interface so
// tests can record what would have been heard.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // True when the system has at least one sound output; asked afresh each time.
    virtual bool deviceAvailable() = 0;
    // Plays a file; with wait, returns once it has finished, handling no user
    // input meanwhile. A new play cuts off one still playing. A path that names
    // no playable file gives the desktop's alert sound.
    virtual void play(const QString &path, bool wait) = 0;
};

// The player on the system's sound output (Qt Multimedia).
std::unique_ptr<WavePlayer> CreateSystemWavePlayer();
