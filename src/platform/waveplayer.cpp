#include "platform/waveplayer.h"
#include "model/diagnostics.h"
#include "platform/wavefile.h"

#include <QApplication>
#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

class SystemWavePlayer : public WavePlayer {
public:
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

    void play(const QString &path, bool wait) override
    {
        stopCurrent();
        const std::optional<double> duration = WaveDuration(path);
        if (!duration) {
            qCWarning(lcSound).noquote() << "The sound file" << path
                                         << "is missing or is not a PCM wave file; the alert sound plays instead";
            QApplication::beep();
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
            }
        });
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
                effect->deleteLater();
        });
        effect->setSource(QUrl::fromLocalFile(path));
        effect->play();
        if (wait)
            waitFor(effect, *duration);
    }

private:
    void stopCurrent()
    {
        if (m_current) {
            m_current->stop();
            m_current->deleteLater();
        }
    }

    static void waitFor(QSoundEffect *effect, double seconds)
    {
        QPointer<QSoundEffect> watched(effect);
        QEventLoop loop;
        QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&] {
            if (watched && !watched->isPlaying() && watched->status() == QSoundEffect::Ready)
                loop.quit();
        });
        QObject::connect(effect, &QSoundEffect::statusChanged, &loop, [&] {
            if (watched && watched->status() == QSoundEffect::Error)
                loop.quit();
        });
        QObject::connect(effect, &QObject::destroyed, &loop, &QEventLoop::quit);
        // A stalled output must not hang the program.
        QTimer::singleShot(int(seconds * 1000) + 1500, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    QPointer<QSoundEffect> m_current;
    std::optional<bool> m_hadDevice;
};

} // namespace

std::unique_ptr<WavePlayer> CreateSystemWavePlayer()
{
    return std::make_unique<SystemWavePlayer>();
}
