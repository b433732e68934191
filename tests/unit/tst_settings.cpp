#include "settings/programpaths.h"
#include "settings/settingsstore.h"
#include "settings/settingstable.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.filePath(QStringLiteral("store.ini")); }

    void writeRaw(const QString &group, const QString &key, const QString &value)
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        raw.setValue(group + QLatin1Char('/') + key, value);
    }
    SettingsTable load()
    {
        SettingsStore store(storePath());
        SettingsTable table;
        LoadSettings(store, table);
        return table;
    }

private slots:
    void init()
    {
        QFile::remove(storePath());
        SetProgramDirectoryForTesting(QStringLiteral("/opt/orvane"));
    }

    void firstRunDefaults()
    {
        const SettingsTable t = load();
        QCOMPARE(t.FrmMainTop, 0);
        QCOMPARE(t.FrmMainLeft, 0);
        QCOMPARE(t.FrmMainHeight, 6000);
        QCOMPARE(t.FrmMainWidth, 2000);
        QCOMPARE(t.FrmMainCentered, 0);
        QCOMPARE(t.FrmMainBackStyle, 2);
        QCOMPARE(t.FrmMainOntop, 0);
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
        QCOMPARE(t.ShrinkWindow, 1);
        QCOMPARE(t.CardLayout, 0);
        QCOMPARE(t.SoundOnOff, 1);
        for (int slot = 0; slot < SoundSlotCount; ++slot)
            QCOMPARE(t.SoundEnabled[slot], slot < 6 ? 1 : 2);
        QCOMPARE(QDir::fromNativeSeparators(t.SoundPath[4]), QStringLiteral("/opt/orvane/media/card.wav"));
        QCOMPARE(QDir::fromNativeSeparators(t.SoundPath[12]), QStringLiteral("/opt/orvane/media/12.wav"));
        QVERIFY(!QFile::exists(storePath())); // reading writes nothing
    }

    void saveAndLoadRoundTrip()
    {
        SettingsTable t = load();
        t.FrmMainTop = -45;
        t.FrmMainLeft = 32768;
        t.FrmMainOntop = 1;
        t.CardLayout = 3;
        t.SoundEnabled[4] = 0;
        t.SoundPath[1] = QStringLiteral("/home/me/sounds, mine/click.wav");
        t.SoundPath[15] = QStringLiteral("/x/15.wav");
        SettingsStore store(storePath());
        QVERIFY(SaveSettings(store, t));
        QCOMPARE(load(), t);

        // The on-top flag is saved under another spelling and found again.
        QSettings raw(storePath(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("FormSettings/FrmMainOnTop")).toString(), QStringLiteral("1"));
        QCOMPARE(raw.value(QStringLiteral("FormSettings/FrmMainTop")).toString(), QStringLiteral("-45"));
    }

    void keysMatchWithoutCase()
    {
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
        QTest::newRow("beyond 32 bits") << "FormSettings"
                                        << "FrmMainLeft"
                                        << "4294967296" << 0;
        QTest::newRow("hex") << "SystemSettings"
                             << "GradientEnd"
                             << "0xFF" << 65280;
        QTest::newRow("layout too big") << "SystemSettings"
                                        << "CardLayout"
                                        << "4" << 0;
        QTest::newRow("layout negative") << "SystemSettings"
                                         << "CardLayout"
                                         << "-1" << 0;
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
        QTest::newRow("negative kept") << "FormSettings"
                                       << "FrmMainTop"
                                       << "-300" << -300;
        QTest::newRow("wider than any window") << "FormSettings"
                                               << "FrmMainWidth"
                                               << "600000" << 2000;
        QTest::newRow("negative height") << "FormSettings"
                                         << "FrmMainHeight"
                                         << "-1" << 6000;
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
        const SettingsTable t = load();
        const QHash<QString, int> values{
            {"FrmMainHeight", t.FrmMainHeight}, {"FrmMainWidth", t.FrmMainWidth}, {"FrmMainTop", t.FrmMainTop},
            {"FrmMainLeft", t.FrmMainLeft},     {"TipsOnOff", t.TipsOnOff},       {"GradientEnd", t.GradientEnd},
            {"CardLayout", t.CardLayout},       {"BackImage", t.BackImage},       {"BackImageScale", t.BackImageScale}};
        QCOMPARE(values.value(key), expected);
    }

    void garbageFileLoadsDefaults()
    {
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x01\x02[[[=\n\xff\xfe garbage ]]\n=====\n");
        file.close();
        SettingsTable expected;
        {
            QFile::rename(storePath(), storePath() + ".bak");
            expected = load();
            QFile::rename(storePath() + ".bak", storePath());
        }
        QCOMPARE(load(), expected);
    }

    void resetWritesResetValuesAndKeepsExtraSlots()
    {
        SettingsTable t = load();
        t.ShrinkWindow = 1;
        t.CardLayout = 2;
        t.FrmMainOntop = 1;
        t.SoundEnabled[7] = 1;
        t.SoundPath[7] = QStringLiteral("/mine/7.wav");
        t.SoundEnabled[3] = 0;
        SettingsStore store(storePath());
        QVERIFY(SaveSettings(store, t));
        QVERIFY(ResetSettings(store));

        const SettingsTable after = load();
        QCOMPARE(after.ShrinkWindow, 0);
        QCOMPARE(after.CardLayout, 1);
        QCOMPARE(after.FrmMainOntop, 0);
        QCOMPARE(after.SoundEnabled[3], 1);
        QCOMPARE(after.SoundEnabled[7], 1);
        QCOMPARE(after.SoundPath[7], QStringLiteral("/mine/7.wav"));

        // One on-top entry, whichever spelling wrote it last.
        QSettings raw(storePath(), QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("FormSettings"));
        QCOMPARE(raw.childKeys().filter(QStringLiteral("ontop"), Qt::CaseInsensitive).size(), 1);
    }

    void saveReplacesTheFileWhole()
    {
        writeRaw(QStringLiteral("Other"), QStringLiteral("Kept"), QStringLiteral("yes"));
        SettingsStore store(storePath());
        QVERIFY(SaveSettings(store, load()));
        // Nothing half-written is left beside the store, and unrelated entries survive.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("store.ini")});
        QSettings raw(storePath(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("Other/Kept")).toString(), QStringLiteral("yes"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
