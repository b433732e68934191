#pragma once

#include "platform/waveplayer.h"

#include <QList>
#include <QString>

#include <functional>

// Stands in for the sound output: records each play instead of sounding it.
class RecordingPlayer : public WavePlayer {
public:
    struct Play {
        QString path;
        bool wait;
    };
    bool device = true;
    QList<Play> plays;

    bool deviceAvailable() override
    {
        ++deviceChecks;
        return device;
    }
    void play(const QString &path, bool wait) override
    {
        plays.append({path, wait});
        if (onPlay)
            onPlay(plays.last());
    }

    int deviceChecks = 0;
    // Called as each sound starts, to look at the program at that moment.
    std::function<void(const Play &)> onPlay;
};
