/*
 * Unit tests for the sound effects and the wave player. A RecordingPlayer, installed through
 * SetWavePlayer, records each play, each device check and each end, so the tests can check which
 * slot's path an effect plays and when its end callback runs. init resets that player and the
 * settings before every test, with the master switch and all six effect switches on and paths
 * /media/0.wav to /media/5.wav. The Wave helper builds wave files for WaveDuration, and the last
 * tests use the player from CreateSystemWavePlayer to show that unplayable files and a missing
 * device still report their end at once.
 */
#include "recordingplayer.h"

#include "model/settings/settingstable.h"
#include "platform/sound/soundeffects.h"
#include "platform/sound/wavefile.h"
#include "platform/sound/waveplayer.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

Q_DECLARE_METATYPE(SoundEffect)

namespace {
// Builds a 44-byte RIFF header with a 16-byte fmt chunk, followed by dataSize zero bytes; format 1
// is PCM and 3 is IEEE float. For example, 44100 Hz, mono, 16 bits and 22050 frames give
// blockAlign 2 and dataSize 44100, which is half a second.
QByteArray Wave(quint32 sampleRate, quint16 channels, quint16 bits, int frames, quint16 format = 1)
{
    const quint32 blockAlign = channels * bits / 8;
    const quint32 dataSize = blockAlign * frames;
    QByteArray out("RIFF");
    const auto le32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto le16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    // The RIFF size counts all that follows this field: 4 bytes of "WAVE", 8+16 for the fmt chunk
    // and 8 for the data chunk header, that is 36 plus the data.
    le32(36 + dataSize);
    out.append("WAVEfmt ");
    le32(16);
    le16(format);
    le16(channels);
    le32(sampleRate);
    // The byte rate is sampleRate times blockAlign.
    le32(sampleRate * blockAlign);
    le16(quint16(blockAlign));
    le16(bits);
    out.append("data");
    le32(dataSize);
    out.append(QByteArray(dataSize, '\0'));
    return out;
}
} // namespace

class TestSound : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    QTemporaryDir m_dir;

    // The temporary directory lives as long as the test object, so files written in one test stay
    // until the run ends; empty content gives an empty file.
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

private slots:
    void init()
    {
        // A fresh recorder keeps one test's plays and counters out of the next, and it is
        // installed again because some tests set the player to nullptr.
        m_player = RecordingPlayer();
        SetWavePlayer(&m_player);
        // Resets every setting to its default before turning the master switch on.
        ProgramSettings::instance().replace(SettingValues());
        SetSetting(&SettingValues::SoundOnOff, 1);
        for (int i = 0; i < 6; ++i) {
            ProgramSettings::instance().setSoundSwitch(i, 1);
            ProgramSettings::instance().setSoundPath(i, QStringLiteral("/media/%1.wav").arg(i));
        }
    }

    void effectsPlayByTheirSwitches_data()
    {
        QTest::addColumn<int>("master");
        QTest::addColumn<int>("effectSwitch");
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("heard");
        QTest::newRow("all on") << 1 << 1 << true << true;
        QTest::newRow("master off") << 0 << 1 << true << false;
        // Only the value 1 counts as on, so 2 stays silent for the master and for an effect alike.
        QTest::newRow("master 2 is not on") << 2 << 1 << true << false;
        QTest::newRow("effect off") << 1 << 0 << true << false;
        QTest::newRow("effect greyed") << 1 << 2 << true << false;
        QTest::newRow("no device") << 1 << 1 << false << false;
    }
    void effectsPlayByTheirSwitches()
    {
        QFETCH(int, master);
        QFETCH(int, effectSwitch);
        QFETCH(bool, device);
        QFETCH(bool, heard);
        SetSetting(&SettingValues::SoundOnOff, master);
        ProgramSettings::instance().setSoundSwitch(4, effectSwitch);
        m_player.device = device;
        // Whoever waits for the end hears of it once, whether the effect sounds or not.
        m_player.holdEnds = true;
        int ends = 0;
        PlaySoundEffect(SoundEffect::Card, [&] { ++ends; });
        QCOMPARE(m_player.plays.size(), heard ? 1 : 0);
        QCOMPARE(ends, heard ? 0 : 1);
        if (heard) {
            QCOMPARE(m_player.plays[0].path, QStringLiteral("/media/4.wav"));
            // A caller that passes an end callback gets a play with wait set.
            QVERIFY(m_player.plays[0].wait);
            m_player.endPlay();
        }
        m_player.endPlay();
        QCOMPARE(ends, 1);
    }

    // Each effect plays the file of its own stored slot; the slots are the settings' numbers.
    void eachEffectPlaysItsStoredSlot_data()
    {
        QTest::addColumn<SoundEffect>("effect");
        QTest::addColumn<int>("slot");
        QTest::newRow("splash") << SoundEffect::Splash << 0;
        QTest::newRow("button") << SoundEffect::Button << 1;
        QTest::newRow("check") << SoundEffect::Check << 2;
        QTest::newRow("exit") << SoundEffect::Exit << 3;
        QTest::newRow("card") << SoundEffect::Card << 4;
        QTest::newRow("group") << SoundEffect::Group << 5;
    }

    void eachEffectPlaysItsStoredSlot()
    {
        QFETCH(SoundEffect, effect);
        QFETCH(int, slot);
        QCOMPARE(SoundSlot(effect), slot);
        PlaySoundEffect(effect);
        QCOMPARE(m_player.plays.size(), 1);
        QCOMPARE(m_player.plays[0].path, QStringLiteral("/media/%1.wav").arg(slot));
        // With no callback the play does not wait.
        QVERIFY(!m_player.plays[0].wait);
    }

    void oneEffectOffLeavesTheOthers()
    {
        // The switch is found through SoundSlot, so this test follows the effect-to-slot mapping.
        ProgramSettings::instance().setSoundSwitch(SoundSlot(SoundEffect::Card), 0);
        PlaySoundEffect(SoundEffect::Card);
        PlaySoundEffect(SoundEffect::Button);
        QCOMPARE(m_player.plays.size(), 1);
        QCOMPARE(m_player.plays[0].path, QStringLiteral("/media/1.wav"));
    }

    void theDeviceIsAskedAtEveryPlay()
    {
        PlaySoundEffect(SoundEffect::Card);
        m_player.device = false;
        PlaySoundEffect(SoundEffect::Card);
        m_player.device = true;
        PlaySoundEffect(SoundEffect::Card);
        // The device is asked again even after a failed check: three checks, but only two plays,
        // because the middle one found no device.
        QCOMPARE(m_player.deviceChecks, 3);
        QCOMPARE(m_player.plays.size(), 2);
    }

    // With the sounds off the sound system is not asked: asking it (Qt Multimedia
    // talking to the sound server) held the close up for nothing.
    void withTheSoundsOffTheDeviceIsNotAsked()
    {
        SetSetting(&SettingValues::SoundOnOff, 0);
        int ends = 0;
        PlaySoundEffect(SoundEffect::Exit, [&] { ++ends; });
        // The end still comes once, without any device question.
        QCOMPARE(ends, 1);
        QCOMPARE(m_player.deviceChecks, 0);
    }

    void waveDurations()
    {
        QCOMPARE(WaveDuration(file("mono.wav", Wave(44100, 1, 16, 22050))).value_or(-1), 0.5);
        // 8000 Hz, stereo, 8 bits: blockAlign 2, 32000 data bytes at 16000 bytes a second, which
        // is 2.0 s.
        QCOMPARE(WaveDuration(file("stereo.wav", Wave(8000, 2, 8, 16000))).value_or(-1), 2.0);
        // 48000 Hz, mono, 32-bit float: 4800 frames are 0.1 s.
        QCOMPARE(WaveDuration(file("float.wav", Wave(48000, 1, 32, 4800, 3))).value_or(-1), 0.1);
        // A format code that is neither PCM nor float gives no duration.
        QVERIFY(!WaveDuration(file("mp3.wav", Wave(44100, 1, 16, 100, 0x55))));
        QVERIFY(!WaveDuration(file("empty.wav", QByteArray())));
        QVERIFY(!WaveDuration(file("garbage.wav", QByteArray("RIFFxxxxWAVEjunk\xff\xff\xff\xff"))));
        QVERIFY(!WaveDuration(file("text.wav", QByteArray("hello, world"))));
        // A directory, a missing file and an empty path all give no duration.
        QVERIFY(!WaveDuration(m_dir.path()));
        QVERIFY(!WaveDuration(m_dir.filePath("missing.wav")));
        QVERIFY(!WaveDuration(QString()));
        // A header that claims more data than there is gives the length that is there.
        QByteArray cut = Wave(1000, 1, 8, 1000);
        // The header claims 1000 one-byte frames at 1000 Hz, that is 1 s; cutting 500 bytes leaves
        // 500 frames, which is 0.5 s.
        cut.chop(500);
        QCOMPARE(WaveDuration(file("cut.wav", cut)).value_or(-1), 0.5);
    }

    void theShippedSoundsAreShortWaves()
    {
        // ORVANE_SOURCE_DIR points at the source tree; each shipped sound must last more than 0.15
        // s and no longer than its limit.
        const QString media = qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/data/media/");
        const QList<QPair<QString, double>> limits{{"splash.wav", 2.0}, {"button.wav", 0.5}, {"check.wav", 0.5},
                                                   {"close.wav", 2.0},  {"card.wav", 0.5},   {"shuffle.wav", 1.0}};
        for (const auto &[name, longest] : limits) {
            const std::optional<double> length = WaveDuration(media + name);
            QVERIFY2(length && *length > 0.15 && *length <= longest, qPrintable(name));
        }
    }

    // Such a play ends at once, so that nobody waits for it.
    void unplayableFilesNeitherCrashNorHang()
    {
        // The recorder is taken out so that the system player is tested directly.
        SetWavePlayer(nullptr);
        const std::unique_ptr<WavePlayer> system = CreateSystemWavePlayer();
        for (const QString &path :
             {m_dir.path(), m_dir.filePath("missing.wav"), file("bad.wav", "not a wave"), QString()}) {
            // ignoreMessage also makes the test fail if this exact warning is not given for the
            // path, the empty path included.
            QTest::ignoreMessage(QtWarningMsg, qPrintable("The sound file " + path
                                                          + " is missing or is not a PCM wave file; the alert sound "
                                                            "plays instead"));
            bool ended = false;
            system->play(path, [&] { ended = true; });
            // The flag is checked right after play returns, so the end must be called before play
            // returns.
            QVERIFY2(ended, qPrintable(path));
        }
    }

    // A sound that the output cannot play ends too: here, with no sound server
    // and so no device, at once, each end told once, nobody left waiting.
    void aPlayedFileReportsItsEnd()
    {
        // The build's own sound output module loads.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("sound output module")));
        SetWavePlayer(nullptr);
        const std::unique_ptr<WavePlayer> system = CreateSystemWavePlayer();
        const QString path = file("short.wav", Wave(8000, 1, 16, 400));
        // The case needs a machine with no sound device, so it is skipped where one answers.
        if (system->deviceAvailable())
            QSKIP("A sound server answers here; this case is about none");
        int ends = 0;
        // Each of the three plays gives one warning and exactly one end, so ends always equals the
        // play count.
        for (int play = 1; play <= 3; ++play) {
            QTest::ignoreMessage(QtWarningMsg, qPrintable("The sound output cannot play " + path));
            system->play(path, [&] { ++ends; });
            QCOMPARE(ends, play);
        }
    }
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
