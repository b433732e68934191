#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

// The system's sound output. It lives in a module of its own, loaded once the
// strip is up: Qt Multimedia and the sound server's libraries cost start-up time
// that the first frame does not need.
class SoundOutput {
public:
    // Heard to its end (or cut off), failed, or given up on with the output stalled.
    enum class End { Heard, Failed, Stalled };

    virtual ~SoundOutput() = default;
    // True when the system has at least one sound output; asked afresh each time.
    virtual bool hasDevice() = 0;
    // Starts a file playing and cuts off one still playing. ended is called once:
    // when the sound has ended, been cut off or failed, however late the output
    // starts it; Stalled only when the output has not taken the whole sound 5 s
    // after its length, or has taken it and not ended 1.5 s later.
    virtual void play(const QString &path, double seconds, std::function<void(End)> ended) = 0;
};

// What the module gives: its output.
class SoundOutputModule {
public:
    virtual ~SoundOutputModule() = default;
    virtual std::unique_ptr<SoundOutput> createOutput() = 0;
};

#define SoundOutputModule_iid "org.orvane.Tallyboard.SoundOutputModule/1"
Q_DECLARE_INTERFACE(SoundOutputModule, SoundOutputModule_iid)
