// The sound output lives in a module. A program whose module is missing stays
// silent, says why once, and never leaves a caller waiting for a sound.
#include "model/settings/settingstable.h"
#include "platform/sound/soundeffects.h"
#include "platform/sound/waveplayer.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSoundModule : public QObject {
    Q_OBJECT

private slots:
    void aMissingModuleLeavesTheProgramSilent()
    {
        QTemporaryDir empty;
        QCoreApplication::setLibraryPaths({empty.path()});
        const QString wave = qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/data/media/card.wav");
        const std::unique_ptr<WavePlayer> player = CreateSystemWavePlayer();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The sound output module orvane-tallyboard-sound "
                                                               "cannot be loaded; sounds stay silent: .+")));
        QVERIFY(!player->deviceAvailable());
        // Said once: neither the next question nor a play repeats it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("sound output module|No sound output device")));
        QVERIFY(!player->deviceAvailable());
        bool ended = false;
        player->play(wave, [&] { ended = true; });
        QVERIFY(ended);
        // The effects ask the device first, and end at once too.
        SetWavePlayer(nullptr);
        LoadSettings();
        ended = false;
        PlaySoundEffect(SoundEffect::Card, [&] { ended = true; });
        QVERIFY(ended);
    }
};

QTEST_MAIN(TestSoundModule)
#include "tst_soundmodule.moc"
