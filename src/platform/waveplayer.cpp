#include "platform/waveplayer.h"
#include "model/diagnostics.h"
#include "platform/wavefile.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

// The end of one play, reported once however it comes.
class PlayEnd : public QObject {
public:
    PlayEnd(QSoundEffect *effect, double seconds, std::function<void()> finished)
        : QObject(effect)
        , m_finished(std::move(finished))
    {
        connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
            if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
                report();
        });
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
            if (effect->status() == QSoundEffect::Error)
                report();
        });
        // A stalled output must not hold the caller up.
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &PlayEnd::report);
        m_deadline.start(int(seconds * 1000) + 1500);
    }
    // Cut off or deleted: the sound has ended too.
    ~PlayEnd() override { report(); }

private:
    void report()
    {
        m_deadline.stop();
        if (auto finished = std::exchange(m_finished, nullptr))
            finished();
    }

    std::function<void()> m_finished;
    QTimer m_deadline;
};

class SystemWavePlayer : public WavePlayer {
public:
    // The last sound goes with the player, whoever waited for it told first.
    ~SystemWavePlayer() override
    {
        delete m_currentEnd;
        delete m_current;
    }

    bool deviceAvailable() override
    {
        const bool available = !QMediaDevices::audioOutputs().isEmpty();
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
        stopCurrent();
        const std::optional<double> duration = WaveDuration(path);
        if (!duration) {
            qCWarning(lcSound).noquote() << "The sound file" << path
                                         << "is missing or is not a PCM wave file; the alert sound plays instead";
            QApplication::beep();
            if (finished)
                finished();
            return;
        }
        qCDebug(lcSound).noquote() << "Playing" << path << "of" << *duration << "s";
        // A fresh effect per play: a reused QSoundEffect drops plays after a few.
        auto *effect = new QSoundEffect(QMediaDevices::defaultAudioOutput());
        m_current = effect;
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, path] {
            if (effect->status() == QSoundEffect::Error) {
                qCWarning(lcSound).noquote() << "The sound output cannot play" << path;
                QApplication::beep();
                effect->deleteLater();
            }
        });
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
                effect->deleteLater();
        });
        if (finished)
            m_currentEnd = new PlayEnd(effect, *duration, std::move(finished));
        effect->setSource(QUrl::fromLocalFile(path));
        effect->play();
    }

private:
    void stopCurrent()
    {
        // Whoever waits for the sound cut off hears of its end now.
        delete m_currentEnd;
        if (m_current) {
            m_current->stop();
            m_current->deleteLater();
        }
    }

    QPointer<QSoundEffect> m_current;
    QPointer<QObject> m_currentEnd;
    std::optional<bool> m_hadDevice;
};

} // namespace

std::unique_ptr<WavePlayer> CreateSystemWavePlayer()
{
    return std::make_unique<SystemWavePlayer>();
}
