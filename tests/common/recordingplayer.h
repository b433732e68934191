#pragma once

#include "platform/sound/waveplayer.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// Stands in for the sound output: records each play instead of sounding it.
// A play ends at once unless holdEnds is set; then it ends at endPlay().
class RecordingPlayer : public WavePlayer {
public:
    struct Play {
        QString path;
        bool wait; // someone waits for its end
    };
    bool device = true;
    QList<Play> plays;

    bool deviceAvailable() override
    {
        ++deviceChecks;
        return device;
    }
    void play(const QString &path, std::function<void()> finished) override
    {
        // A new play cuts off the one still playing.
        endPlay();
        plays.append({path, bool(finished)});
        if (onPlay)
            onPlay(plays.last());
        if (holdEnds)
            pendingEnd = std::move(finished);
        else if (finished)
            finished();
    }
    // Ends the play being held, if any.
    void endPlay()
    {
        if (auto finished = std::exchange(pendingEnd, nullptr))
            finished();
    }

    int deviceChecks = 0;
    bool holdEnds = false;
    std::function<void()> pendingEnd;
    // Called as each sound starts, to look at the program at that moment.
    std::function<void(const Play &)> onPlay;
};
