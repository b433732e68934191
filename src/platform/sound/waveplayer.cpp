/*
 * Plays wave files on the system's sound output through a plugin module loaded at most once per
 * process. SystemWavePlayer measures each file with WaveDuration, creates the module's output on
 * first use, and passes the length along so the output can tell a late start from a stall. The
 * output's End is logged and turned into the single finished call. PrepareSoundOutput only
 * triggers the load early.
 */
#include "platform/sound/waveplayer.h"
#include "model/base/diagnostics.h"
#include "model/base/programpaths.h"
#include "platform/sound/soundoutput.h"
#include "platform/sound/wavefile.h"

#include <QApplication>
#include <QPluginLoader>

#include <utility>

namespace {

// Loaded once per process; a module that cannot be loaded is said once.
SoundOutputModule *SoundModule()
{
    // The lambda runs once, on the first call; its result, even null, is kept, so a failed load is
    // neither retried nor logged again.
    static SoundOutputModule *module = []() -> SoundOutputModule * {
        QString why;
        for (const QString &candidate : ModuleCandidates(QStringLiteral(ORVANE_SOUND_MODULE))) {
            QPluginLoader loader(candidate);
            if (auto *found = qobject_cast<SoundOutputModule *>(loader.instance()))
                return found;
            // Only the last candidate's error reaches the log.
            why = loader.errorString();
        }
        qCWarning(lcSound).noquote() << "The sound output module" << ORVANE_SOUND_MODULE
                                     << "cannot be loaded; sounds stay silent:" << why;
        return nullptr;
    }();
    return module;
}

class SystemWavePlayer : public WavePlayer {
public:
    bool deviceAvailable() override
    {
        SoundOutput *out = output();
        if (!out)
            return false;
        const bool available = out->hasDevice();
        // Asked at every play: said once when the device goes, not at every click.
        if (!available && m_hadDevice != false)
            qCWarning(lcSound) << "No sound output device; sounds stay silent until one appears";
        else if (available && m_hadDevice == false)
            qCInfo(lcSound) << "A sound output device appeared";
        m_hadDevice = available;
        return available;
    }

    void play(const QString &path, std::function<void()> finished) override
    {
        const std::optional<double> duration = WaveDuration(path);
        // An unreadable file does not load the module: it beeps and then ends like a play with no
        // output.
        SoundOutput *out = duration ? output() : nullptr;
        if (!duration) {
            qCWarning(lcSound).noquote() << "The sound file" << path
                                         << "is missing or is not a PCM wave file; the alert sound plays instead";
            QApplication::beep();
        }
        // Also reached with a valid file when no module could be loaded: silent, no beep, finished
        // at once.
        if (!out) {
            if (finished)
                finished();
            return;
        }
        qCDebug(lcSound).noquote() << "Playing" << path << "of" << *duration << "s";
        out->play(path, *duration, [path, finished = std::move(finished)](SoundOutput::End end) {
            if (end == SoundOutput::End::Failed) {
                qCWarning(lcSound).noquote() << "The sound output cannot play" << path;
                QApplication::beep();
            } else if (end == SoundOutput::End::Stalled) {
                qCWarning(lcSound).noquote() << "The sound output stalled on" << path << "; going on without its end";
            } else {
                qCDebug(lcSound).noquote() << "Ended" << path;
            }
            if (finished)
                finished();
        });
    }

private:
    SoundOutput *output()
    {
        if (!m_output)
            if (SoundOutputModule *module = SoundModule()) {
                m_output = module->createOutput();
                // The player outlives the application; the last sound's effect and its
                // connection to the sound server must not: they go with the event loop.
                auto *app = QCoreApplication::instance();
                // The exchange connects to aboutToQuit only once, even if the output is created
                // again later.
                if (app && !std::exchange(m_followsQuit, true))
                    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { m_output.reset(); });
            }
        return m_output.get();
    }

    std::unique_ptr<SoundOutput> m_output;
    std::optional<bool> m_hadDevice;
    bool m_followsQuit = false;
};

} // namespace

std::unique_ptr<WavePlayer> CreateSystemWavePlayer()
{
    return std::make_unique<SystemWavePlayer>();
}

void PrepareSoundOutput()
{
    SoundModule();
}
