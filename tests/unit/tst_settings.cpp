/*
 * Tests the settings layer against INI files on disk: first-run defaults, a save-and-load round
 * trip, key case, rejected values, reset, change signals and whole-file saves. Before each test,
 * init deletes the store and fixes the program folder at /opt/orvane, so default sound paths are
 * predictable. load() opens a fresh SettingsStore on the temporary store path and fills a new
 * table, while writeRaw puts text straight into that file through QSettings, past the store's
 * checks. Expected files are written to a second temporary folder and compared with the store as
 * maps of "Section/Key" to text, so entry order does not matter.
 */
#include "model/base/programpaths.h"
#include "model/settings/settingsstore.h"
#include "model/settings/settingstable.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A table in which every value differs from its first-run default and from
// its neighbours, so that a value dropped, or saved or read under another key,
// shows.
SettingValues DistinctTable()
{
    SettingValues t;
    // These four are saved as FrmMainTop, FrmMainLeft, FrmMainHeight and FrmMainWidth, so two
    // fields saved under each other's keys show as swapped entries.
    t.stripTop = -45;
    t.stripLeft = 32768;
    t.stripHeight = 7005;
    t.stripWidth = 2310;
    t.keepCentred = 1;
    t.backgroundStyle = 0;
    t.alwaysOnTop = 3;
    t.SolidBackColor = 1193046;
    t.GradientStart = 255;
    t.GradientEnd = 16711680;
    t.BackImage = 137;
    t.BackImageScale = 250;
    t.SystrayIconOnOff = 0;
    t.HideWhenMinimized = 2;
    t.SplashOnOff = 4;
    t.TipsOnOff = 5;
    t.ShowInTaskList = 6;
    t.ShrinkWindow = 7;
    t.CardLayout = 2;
    t.SoundOnOff = 0;
    // Slots 0 to 5 are saved as SoundEffectN and SoundEffectOnOffN, slots 6 and up as SoundsN and
    // SoundsONOffN, as the expected file below shows.
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
        t.SoundPath[slot] = QStringLiteral("/home/me/sounds/slot%1.wav").arg(slot);
        // The switches alternate so that a shifted slot shows: slot 1 gives 2, slot 4 gives 0,
        // slot 7 gives 1.
        t.SoundEnabled[slot] = slot % 2 == 0 ? 0 : (slot < 6 ? 2 : 1);
    }
    // A path with a comma and a space; the expected file quotes it, and Entries joins any list
    // reading so the comparison stays on text.
    t.SoundPath[1] = QStringLiteral("/home/me/sounds, mine/click.wav");
    t.ShowCardsLeft = 1;
    t.Deck = 32;
    t.FourColour = 1;
    t.ReserveEdge = 1;
    t.Opacity = 45;
    // Game and MySeat are saved by name rather than number: 4 is written as Skat and 5 as
    // Middlehand.
    t.Game = 4;
    t.MySeat = 5;
    t.ShowPlayPanel = 0;
    t.KeepHand = 1;
    t.GlobalKeys = 0;
    t.KeepFocus = 1;
    // The watched-window entries go to their own Watch section, which a reset leaves as it was.
    t.WatchClass = QStringLiteral("Sol");
    t.WatchLeft = 120;
    t.WatchTop = 80;
    t.WatchWidth = 600;
    t.WatchHeight = 400;
    t.ShowHolders = 1;
    t.GermanSuits = 1;
    return t;
}

// The store that table makes, as a user finds it in the file.
const char DistinctIni[] = R"([FormSettings]
FrmMainTop=-45
FrmMainLeft=32768
FrmMainHeight=7005
FrmMainWidth=2310
FrmMainBackStyle=0
FrmMainCentered=1
FrmMainOnTop=3

[SystemSettings]
SolidBackColor=1193046
GradientStart=255
GradientEnd=16711680
BackImage=137
BackImageScale=250
SystrayIconOnOff=0
HideWhenMinimized=2
SplashOnOff=4
TipsOnOff=5
ShowInTaskList=6
ShrinkWindow=7
CardLayout=2

[Sounds]
SoundOnOff=0
SoundEffect0=/home/me/sounds/slot0.wav
SoundEffectOnOff0=0
SoundEffect1="/home/me/sounds, mine/click.wav"
SoundEffectOnOff1=2
SoundEffect2=/home/me/sounds/slot2.wav
SoundEffectOnOff2=0
SoundEffect3=/home/me/sounds/slot3.wav
SoundEffectOnOff3=2
SoundEffect4=/home/me/sounds/slot4.wav
SoundEffectOnOff4=0
SoundEffect5=/home/me/sounds/slot5.wav
SoundEffectOnOff5=2
Sounds6=/home/me/sounds/slot6.wav
SoundsONOff6=0
Sounds7=/home/me/sounds/slot7.wav
SoundsONOff7=1
Sounds8=/home/me/sounds/slot8.wav
SoundsONOff8=0
Sounds9=/home/me/sounds/slot9.wav
SoundsONOff9=1
Sounds10=/home/me/sounds/slot10.wav
SoundsONOff10=0
Sounds11=/home/me/sounds/slot11.wav
SoundsONOff11=1
Sounds12=/home/me/sounds/slot12.wav
SoundsONOff12=0
Sounds13=/home/me/sounds/slot13.wav
SoundsONOff13=1
Sounds14=/home/me/sounds/slot14.wav
SoundsONOff14=0
Sounds15=/home/me/sounds/slot15.wav
SoundsONOff15=1
Sounds16=/home/me/sounds/slot16.wav
SoundsONOff16=0
Sounds17=/home/me/sounds/slot17.wav
SoundsONOff17=1
Sounds18=/home/me/sounds/slot18.wav
SoundsONOff18=0
Sounds19=/home/me/sounds/slot19.wav
SoundsONOff19=1

[Extras]
ShowCardsLeft=1
Deck=32
FourColour=1
ReserveEdge=1
Opacity=45
Game=Skat
MySeat=Middlehand
ShowPlayPanel=0
KeepHand=1
GlobalKeys=0
KeepFocus=1
ShowHolders=1
GermanSuits=1

[Watch]
WindowClass=Sol
Left=120
Top=80
Width=600
Height=400
)";

// What "Reset All Options" leaves in an empty store, the program living in /opt/orvane.
const char ResetIni[] = R"([FormSettings]
FrmMainTop=0
FrmMainLeft=0
FrmMainHeight=6000
FrmMainWidth=2000
FrmMainBackStyle=2
FrmMainOntop=0
FrmMainCentered=0

[SystemSettings]
SolidBackColor=32768
GradientStart=32768
GradientEnd=65280
BackImage=102
BackImageScale=100
SystrayIconOnOff=1
HideWhenMinimized=1
SplashOnOff=1
TipsOnOff=1
ShowInTaskList=1
ShrinkWindow=0
CardLayout=1

[Sounds]
SoundOnOff=1
SoundEffectOnOff0=1
SoundEffectOnOff1=1
SoundEffectOnOff2=1
SoundEffectOnOff3=1
SoundEffectOnOff4=1
SoundEffectOnOff5=1
SoundEffect0=/opt/orvane/media/splash.wav
SoundEffect1=/opt/orvane/media/button.wav
SoundEffect2=/opt/orvane/media/check.wav
SoundEffect3=/opt/orvane/media/close.wav
SoundEffect4=/opt/orvane/media/card.wav
SoundEffect5=/opt/orvane/media/shuffle.wav

[Extras]
ShowCardsLeft=0
Deck=54
FourColour=0
ReserveEdge=0
Opacity=100
Game=Free
MySeat=South
ShowPlayPanel=1
KeepHand=0
GlobalKeys=1
KeepFocus=0
ShowHolders=0
GermanSuits=0
)";

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_goldenDir; // apart, so the store's folder holds the store alone
    QString storePath() const { return m_dir.filePath(QStringLiteral("store.ini")); }

    // The QSettings object is destroyed at the end of the call, which writes the entry to disk
    // before the next load reads the file.
    void writeRaw(const QString &group, const QString &key, const QString &value)
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        raw.setValue(group + QLatin1Char('/') + key, value);
    }
    // Each call reads the file afresh through a new store, so it sees whatever the previous step
    // left on disk.
    SettingValues load()
    {
        SettingsStore store(storePath());
        SettingValues table;
        LoadSettings(store, table);
        return table;
    }

    // Every entry of an INI file as "Section/Key" -> text, keys spelled as stored.
    static QMap<QString, QString> Entries(const QString &path)
    {
        QSettings ini(path, QSettings::IniFormat);
        QMap<QString, QString> entries;
        for (const QString &key : ini.allKeys()) {
            const QVariant value = ini.value(key);
            // A value containing a comma can come back from QSettings as a string list; joining it
            // with commas lets it compare as the same text as its quoted form.
            entries.insert(key, value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                         : value.toString());
        }
        return entries;
    }
    // The entries that differ, for a failure message a person can read.
    static QString Difference(const QMap<QString, QString> &actual, const QMap<QString, QString> &expected)
    {
        QStringList lines;
        // Missing entries read as "(absent)", so a key saved under another spelling shows twice:
        // absent under the expected name, and unexpected under the other.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (actual.value(it.key(), QStringLiteral("(absent)")) != it.value())
                lines << QStringLiteral("%1: %2, expected %3")
                             .arg(it.key(), actual.value(it.key(), QStringLiteral("(absent)")), it.value());
        for (auto it = actual.begin(); it != actual.end(); ++it)
            if (!expected.contains(it.key()))
                lines << QStringLiteral("%1: %2, expected nothing").arg(it.key(), it.value());
        return lines.join(QLatin1Char('\n'));
    }
    // Golden files go to m_goldenDir so the store's folder is not touched; an empty path comes
    // back if the file cannot be opened.
    QString writeText(const QString &name, const char *text)
    {
        const QString path = m_goldenDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(text);
        return path;
    }

private slots:
    void init()
    {
        // Every test starts with no store on disk and with the program folder fixed, so default
        // sound paths begin with /opt/orvane.
        QFile::remove(storePath());
        SetProgramDirectoryForTesting(QStringLiteral("/opt/orvane"));
    }

    void firstRunDefaults()
    {
        // A load from a missing file: every field takes its first-run default.
        const SettingValues t = load();
        QCOMPARE(t.stripTop, 0);
        QCOMPARE(t.stripLeft, 0);
        QCOMPARE(t.stripHeight, 6000);
        QCOMPARE(t.stripWidth, 2000);
        QCOMPARE(t.keepCentred, 0);
        QCOMPARE(t.backgroundStyle, 2);
        QCOMPARE(t.alwaysOnTop, 0);
        QCOMPARE(t.SolidBackColor, 32768);
        QCOMPARE(t.GradientStart, 32768);
        QCOMPARE(t.GradientEnd, 65280);
        QCOMPARE(t.BackImage, 102);
        QCOMPARE(t.BackImageScale, 100);
        QCOMPARE(t.SystrayIconOnOff, 1);
        QCOMPARE(t.HideWhenMinimized, 1);
        QCOMPARE(t.SplashOnOff, 1);
        QCOMPARE(t.TipsOnOff, 1);
        QCOMPARE(t.ShowInTaskList, 1);
        // ShrinkWindow 1 and CardLayout 0 on first run, whereas a reset writes 0 and 1; the two
        // sets of values are checked separately.
        QCOMPARE(t.ShrinkWindow, 1);
        QCOMPARE(t.CardLayout, 0);
        QCOMPARE(t.SoundOnOff, 1);
        QCOMPARE(t.ShowCardsLeft, 0);
        QCOMPARE(t.Deck, 54);
        QCOMPARE(t.FourColour, 0);
        QCOMPARE(t.ReserveEdge, 0);
        QCOMPARE(t.Opacity, 100);
        // Game 0 is the one the reset file writes as Free, and MySeat 2 the one it writes as
        // South.
        QCOMPARE(t.Game, 0);
        QCOMPARE(t.MySeat, 2);
        QCOMPARE(t.ShowPlayPanel, 1);
        QCOMPARE(t.KeepHand, 0);
        QCOMPARE(t.GlobalKeys, 1);
        QCOMPARE(t.KeepFocus, 0);
        QCOMPARE(t.ShowHolders, 0);
        QCOMPARE(t.GermanSuits, 0);
        // Sound slots 0 to 5 default to 1, slots 6 and up to 2.
        for (int slot = 0; slot < SoundSlotCount; ++slot)
            QCOMPARE(t.SoundEnabled[slot], slot < 6 ? 1 : 2);
        // Separators are normalised so the comparison holds where native paths use backslashes;
        // slot 12 has no named sound, so its default file is named by its number.
        QCOMPARE(QDir::fromNativeSeparators(t.SoundPath[4]), QStringLiteral("/opt/orvane/media/card.wav"));
        QCOMPARE(QDir::fromNativeSeparators(t.SoundPath[12]), QStringLiteral("/opt/orvane/media/12.wav"));
        QVERIFY(!QFile::exists(storePath())); // reading writes nothing
    }

    // Every key, both ways: the table saves to the expected file, and the
    // expected file loads as the table.
    void saveAndLoadRoundTrip()
    {
        const SettingValues t = DistinctTable();
        SettingsStore store(storePath());
        // Save first, then compare the written file with the golden text entry by entry;
        // Difference spells out any mismatch.
        QVERIFY(SaveSettings(store, t));
        const QString golden = writeText(QStringLiteral("golden.ini"), DistinctIni);
        const QMap<QString, QString> saved = Entries(storePath());
        QVERIFY2(saved == Entries(golden), qPrintable(Difference(saved, Entries(golden))));

        // The other direction: load the golden file itself and expect the original table, then
        // reload the saved store the same way.
        SettingsStore goldenStore(golden);
        SettingValues loaded;
        LoadSettings(goldenStore, loaded);
        QCOMPARE(loaded, t);
        QCOMPARE(load(), t);
    }

    void keysMatchWithoutCase()
    {
        // An entry stored in capitals is found by a mixed-case key on read; writing that key
        // replaces it, leaving one child key in the written spelling rather than two entries.
        writeRaw(QStringLiteral("FormSettings"), QStringLiteral("FRMMAINONTOP"), QStringLiteral("1"));
        SettingsStore store(storePath());
        QCOMPARE(store.ReadSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainOntop"), 0),
                 QStringLiteral("1"));
        store.WriteSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainOntop"), 0);
        QVERIFY(store.Commit());
        QSettings raw(storePath(), QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("FormSettings"));
        QCOMPARE(raw.childKeys(), QStringList{QStringLiteral("FrmMainOntop")});
        QCOMPARE(raw.value(QStringLiteral("FrmMainOntop")).toString(), QStringLiteral("0"));
    }

    void badValuesReadAsDefaults_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        // Each row stores one raw text and names the field it expects after a load; where the text
        // is rejected, the number is that field's first-run default.
        QTest::newRow("text") << "FormSettings"
                              << "FrmMainHeight"
                              << "tall" << 6000;
        QTest::newRow("empty") << "FormSettings"
                               << "FrmMainWidth"
                               << "" << 2000;
        QTest::newRow("trailing garbage") << "FormSettings"
                                          << "FrmMainTop"
                                          << "12px" << 0;
        QTest::newRow("fraction") << "SystemSettings"
                                  << "TipsOnOff"
                                  << "1.5" << 1;
        // 2^32 does not fit in 32 bits and reads as the default, not as a wrapped value.
        QTest::newRow("beyond 32 bits") << "FormSettings"
                                        << "FrmMainLeft"
                                        << "4294967296" << 0;
        // Only decimal is read: 0xFF falls back to the default 65280.
        QTest::newRow("hex") << "SystemSettings"
                             << "GradientEnd"
                             << "0xFF" << 65280;
        QTest::newRow("layout too big") << "SystemSettings"
                                        << "CardLayout"
                                        << "4" << 0;
        QTest::newRow("layout negative") << "SystemSettings"
                                         << "CardLayout"
                                         << "-1" << 0;
        // BackImage 100 and 151 both fall back to 102, while 137 is kept by the round trip.
        QTest::newRow("texture below") << "SystemSettings"
                                       << "BackImage"
                                       << "100" << 102;
        QTest::newRow("texture above") << "SystemSettings"
                                       << "BackImage"
                                       << "151" << 102;
        QTest::newRow("scale zero") << "SystemSettings"
                                    << "BackImageScale"
                                    << "0" << 100;
        QTest::newRow("scale negative") << "SystemSettings"
                                        << "BackImageScale"
                                        << "-20" << 100;
        // The window's top may be negative, unlike its height and width.
        QTest::newRow("negative kept") << "FormSettings"
                                       << "FrmMainTop"
                                       << "-300" << -300;
        QTest::newRow("wider than any window") << "FormSettings"
                                               << "FrmMainWidth"
                                               << "600000" << 2000;
        QTest::newRow("negative height") << "FormSettings"
                                         << "FrmMainHeight"
                                         << "-1" << 6000;
        QTest::newRow("cards left, not a switch") << "Extras"
                                                  << "ShowCardsLeft"
                                                  << "2" << 0;
        // Of the deck sizes tested, 24, 32 and 54 are kept and 40 is not.
        QTest::newRow("deck of 40") << "Extras"
                                    << "Deck"
                                    << "40" << 54;
        QTest::newRow("deck of 24 kept") << "Extras"
                                         << "Deck"
                                         << "24" << 24;
        QTest::newRow("deck as text") << "Extras"
                                      << "Deck"
                                      << "skat" << 54;
        QTest::newRow("four colours, not a switch") << "Extras"
                                                    << "FourColour"
                                                    << "-1" << 0;
        QTest::newRow("reserve edge, not a switch") << "Extras"
                                                    << "ReserveEdge"
                                                    << "3" << 0;
        // Opacity 39 and 101 fall back to 100, while 40 is kept.
        QTest::newRow("opacity too low") << "Extras"
                                         << "Opacity"
                                         << "39" << 100;
        QTest::newRow("opacity too high") << "Extras"
                                          << "Opacity"
                                          << "101" << 100;
        QTest::newRow("opacity kept") << "Extras"
                                      << "Opacity"
                                      << "40" << 40;
        // Game names match ignoring case and the leading space: " bRIDGE" reads as 3.
        QTest::newRow("game in any case") << "Extras"
                                          << "Game"
                                          << " bRIDGE" << 3;
        QTest::newRow("game that is none") << "Extras"
                                           << "Game"
                                           << "Poker" << 0;
        // A number in the Game entry is no name and falls back to 0.
        QTest::newRow("game as a number") << "Extras"
                                          << "Game"
                                          << "2" << 0;
        // MySeat names also ignore case: "rearhand" reads as 6, and a name no seat has falls back
        // to 2.
        QTest::newRow("skat seat kept") << "Extras"
                                        << "MySeat"
                                        << "rearhand" << 6;
        QTest::newRow("seat that is none") << "Extras"
                                           << "MySeat"
                                           << "Dummy" << 2;
        QTest::newRow("play panel, not a switch") << "Extras"
                                                  << "ShowPlayPanel"
                                                  << "5" << 1;
        QTest::newRow("global keys, not a switch") << "Extras"
                                                   << "GlobalKeys"
                                                   << "2" << 1;
        QTest::newRow("keep focus, not a switch") << "Extras"
                                                  << "KeepFocus"
                                                  << "-1" << 0;
        // Watch width 40000 and left -5 both read as 0.
        QTest::newRow("watched area beyond any screen") << "Watch"
                                                        << "Width"
                                                        << "40000" << 0;
        QTest::newRow("watched area negative") << "Watch"
                                               << "Left"
                                               << "-5" << 0;
        QTest::newRow("holders, not a switch") << "Extras"
                                               << "ShowHolders"
                                               << "on" << 0;
        QTest::newRow("German suits kept") << "Extras"
                                           << "GermanSuits"
                                           << "1" << 1;
        QTest::newRow("German suits, not a switch") << "Extras"
                                                    << "GermanSuits"
                                                    << "2" << 0;
        QTest::newRow("German suits, garbage") << "Extras"
                                               << "GermanSuits"
                                               << "ja" << 0;
        // BackImageScale 1000 is kept; only zero and negative scales fall back in these rows.
        QTest::newRow("large scale kept") << "SystemSettings"
                                          << "BackImageScale"
                                          << "1000" << 1000;
    }

    void badValuesReadAsDefaults()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, expected);
        writeRaw(section, key, stored);
        const SettingValues t = load();
        // The keys are unique across sections, so the key alone picks the field; a row whose key
        // is missing here reads 0 from value(), so each new row's key must be added.
        const QHash<QString, int> values{{"FrmMainHeight", t.stripHeight},
                                         {"FrmMainWidth", t.stripWidth},
                                         {"FrmMainTop", t.stripTop},
                                         {"FrmMainLeft", t.stripLeft},
                                         {"TipsOnOff", t.TipsOnOff},
                                         {"GradientEnd", t.GradientEnd},
                                         {"CardLayout", t.CardLayout},
                                         {"BackImage", t.BackImage},
                                         {"BackImageScale", t.BackImageScale},
                                         {"ShowCardsLeft", t.ShowCardsLeft},
                                         {"Deck", t.Deck},
                                         {"FourColour", t.FourColour},
                                         {"ReserveEdge", t.ReserveEdge},
                                         {"Opacity", t.Opacity},
                                         {"Game", t.Game},
                                         {"MySeat", t.MySeat},
                                         {"ShowPlayPanel", t.ShowPlayPanel},
                                         {"GlobalKeys", t.GlobalKeys},
                                         {"KeepFocus", t.KeepFocus},
                                         {"Width", t.WatchWidth},
                                         {"Left", t.WatchLeft},
                                         {"ShowHolders", t.ShowHolders},
                                         {"GermanSuits", t.GermanSuits}};
        QCOMPARE(values.value(key), expected);
    }

    void aWatchedClassThatIsNoNameReadsAsNone()
    {
        // A control character or a 300-character name reads as no class, while a dotted name is
        // kept as written.
        writeRaw(QStringLiteral("Watch"), QStringLiteral("WindowClass"), QStringLiteral("Sol\x01"));
        QCOMPARE(load().WatchClass, QString());
        writeRaw(QStringLiteral("Watch"), QStringLiteral("WindowClass"), QString(300, QLatin1Char('x')));
        QCOMPARE(load().WatchClass, QString());
        writeRaw(QStringLiteral("Watch"), QStringLiteral("WindowClass"), QStringLiteral("org.kde.kpat"));
        QCOMPARE(load().WatchClass, QStringLiteral("org.kde.kpat"));
    }

    void garbageFileLoadsDefaults()
    {
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes that are no INI syntax at all.
        file.write("\x01\x02[[[=\n\xff\xfe garbage ]]\n=====\n");
        file.close();
        SettingValues expected;
        {
            // Moving the file away for a moment gives the values a missing store loads; the file
            // is then put back and must load the same.
            QFile::rename(storePath(), storePath() + ".bak");
            expected = load();
            QFile::rename(storePath() + ".bak", storePath());
        }
        QCOMPARE(load(), expected);
    }

    void resetWritesResetValuesAndKeepsExtraSlots()
    {
        // A reset over a missing file writes exactly the reset entries: six sound slots and no
        // Watch section.
        SettingsStore empty(storePath());
        QVERIFY(ResetSettings(empty));
        const QMap<QString, QString> reset = Entries(writeText(QStringLiteral("reset.ini"), ResetIni));
        QVERIFY2(Entries(storePath()) == reset, qPrintable(Difference(Entries(storePath()), reset)));

        // Over a saved store: the reset values, one on-top entry in the reset's
        // spelling, and slots 6..19 as they were.
        QFile::remove(storePath());
        SettingsStore store(storePath());
        // The distinct table goes in first, so every entry the reset should overwrite holds a
        // value other than the reset's.
        QVERIFY(SaveSettings(store, DistinctTable()));
        QVERIFY(ResetSettings(store));
        QMap<QString, QString> expected = reset;
        const QMap<QString, QString> saved = Entries(writeText(QStringLiteral("golden.ini"), DistinctIni));
        // The expected result is the reset file plus the Sounds6..19 and Watch entries of the
        // distinct file; FrmMainOnTop is not carried over, so the reset must replace it with
        // FrmMainOntop.
        for (auto it = saved.begin(); it != saved.end(); ++it)
            // The spare sound slots and the watched table are no options: the reset leaves them.
            if (it.key().startsWith(QLatin1String("Sounds/Sounds")) || it.key().startsWith(QLatin1String("Watch/")))
                expected.insert(it.key(), it.value());
        QVERIFY2(Entries(storePath()) == expected, qPrintable(Difference(Entries(storePath()), expected)));
        const SettingValues after = load();
        // Reloading gives the reset's 0 and 1, not the first-run 1 and 0, and keeps slot 7's saved
        // path.
        QCOMPARE(after.ShrinkWindow, 0);
        QCOMPARE(after.CardLayout, 1);
        QCOMPARE(after.SoundPath[7], QStringLiteral("/home/me/sounds/slot7.wav"));
    }

    // Whoever owns a behaviour follows its setting: every write is announced,
    // the value in force too; a load or a replace announces what it changes.
    void writesAreAnnounced()
    {
        ProgramSettings &settings = ProgramSettings::instance();
        // Starting from the file's values gives the later replace a known table to compare
        // against.
        settings.replace(load());
        QSignalSpy spy(&settings, &ProgramSettings::changed);
        // Returns the key of each changed signal since the last call and clears the spy, so each
        // check sees only its own step.
        const auto keys = [&spy] {
            QStringList out;
            for (const QList<QVariant> &args : spy)
                out << args.at(0).value<SettingDef>().key;
            spy.clear();
            return out;
        };
        SetSetting(&SettingValues::CardLayout, 2);
        // The same value twice is announced twice: a write announces whether or not it changes the
        // value.
        SetSetting(&SettingValues::CardLayout, 2);
        // Sound setters announce under the INI key of their slot: SoundsONOff7 for slot 7,
        // SoundEffect3 for slot 3.
        settings.setSoundSwitch(7, 0);
        settings.setSoundPath(3, QStringLiteral("/x.wav"));
        QCOMPARE(keys(), (QStringList{"CardLayout", "CardLayout", "SoundsONOff7", "SoundEffect3"}));
        QCOMPARE(Settings().CardLayout, 2);
        QCOMPARE(Settings().SoundEnabled[7], 0);

        SettingValues values = Settings();
        values.TipsOnOff = 5;
        values.SoundPath[12] = QStringLiteral("/y.wav");
        // replace announces only the fields that differ from the values in force, here TipsOnOff
        // and Sounds12, in that order.
        settings.replace(values);
        QCOMPARE(keys(), (QStringList{"TipsOnOff", "Sounds12"}));
        QCOMPARE(Settings(), values);
    }

    void saveReplacesTheFileWhole()
    {
        // An entry in a section the table has no field for.
        writeRaw(QStringLiteral("Other"), QStringLiteral("Kept"), QStringLiteral("yes"));
        SettingsStore store(storePath());
        // What load() returns is saved over the file that already holds the foreign section.
        QVERIFY(SaveSettings(store, load()));
        // Nothing half-written is left beside the store, and unrelated entries survive.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("store.ini")});
        QSettings raw(storePath(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("Other/Kept")).toString(), QStringLiteral("yes"));
    }
};

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
