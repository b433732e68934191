// The sound output module: Qt Multimedia behind the SoundOutput interface.
#include "platform/sound/soundoutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

// The end of one play, reported once however it comes.
class PlayEnd : public QObject {
public:
    PlayEnd(QSoundEffect *effect, double seconds, std::function<void(SoundOutput::End)> ended)
        : QObject(effect)
        , m_ended(std::move(ended))
    {
        connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
            if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
                report(SoundOutput::End::Heard);
        });
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
            if (effect->status() == QSoundEffect::Error)
                report(SoundOutput::End::Failed);
        });
        // The end is the effect's own: a sound server may start a stream late (a
        // null sink by up to its 2 s of latency, a Bluetooth one by seconds), and
        // the caller waits for the sound however late it comes. Only an output
        // that stalls is given up on: one that has not taken the whole sound long
        // after its length, or has taken it and says no end.
        m_stalled.setSingleShot(true);
        connect(&m_stalled, &QTimer::timeout, this, [this] { report(SoundOutput::End::Stalled); });
        m_stalled.start(int(seconds * 1000) + StartAllowanceMs);
        connect(effect, &QSoundEffect::loopsRemainingChanged, this, [this, effect] {
            if (effect->loopsRemaining() == 0)
                m_stalled.start(DrainAllowanceMs);
        });
    }
    // Cut off or deleted: the sound has ended too.
    ~PlayEnd() override { report(SoundOutput::End::Heard); }

private:
    // Far beyond any server's start-up and any output buffer.
    static constexpr int StartAllowanceMs = 5000;
    static constexpr int DrainAllowanceMs = 1500;

    void report(SoundOutput::End end)
    {
        m_stalled.stop();
        if (auto ended = std::exchange(m_ended, nullptr))
            ended(end);
    }

    std::function<void(SoundOutput::End)> m_ended;
    QTimer m_stalled;
};

class QtMultimediaOutput : public SoundOutput {
public:
    // The last sound goes with the output, whoever waited for it told first.
    ~QtMultimediaOutput() override
    {
        delete m_currentEnd;
        delete m_current;
    }

    bool hasDevice() override { return !QMediaDevices::audioOutputs().isEmpty(); }

    void play(const QString &path, double seconds, std::function<void(End)> ended) override
    {
        stopCurrent();
        // Without a device Qt's effect neither plays nor fails: there is no end to wait for.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            ended(End::Failed);
            return;
        }
        // A fresh effect per play: a reused QSoundEffect drops plays after a few.
        auto *effect = new QSoundEffect(device);
        m_current = effect;
        m_currentEnd = new PlayEnd(effect, seconds, std::move(ended));
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Error)
                effect->deleteLater();
        });
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
                effect->deleteLater();
        });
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
};

} // namespace

class QtMultimediaSoundModule : public QObject, public SoundOutputModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundOutputModule_iid)
    Q_INTERFACES(SoundOutputModule)

public:
    std::unique_ptr<SoundOutput> createOutput() override { return std::make_unique<QtMultimediaOutput>(); }
};

#include "qtmultimediaoutput.moc"
