// Failures a user may need to diagnose are logged in the orvane.* categories.
#include "testsupport.h"

#include "ui/dialogs/helpwindow.h"
#include "model/text/stringtable.h"
#include "ui/common/secondarywindow.h"
#include "ui/dialogs/licencewindow.h"
#include "ui/dialogs/tipwindow.h"
#include "model/base/diagnostics.h"
#include "platform/sound/waveplayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Values are stored in the data table as int, since no meta-type is declared for these enums.
// Strings is also the default case in both switches.
enum DataFile { Tips, Licence, Help, Strings };
// What a row puts at the data path: nothing, a folder, a copy of the shipped file, or text that is
// not JSON.
enum Content { Absent, Folder, Shipped, Garbage };

// Used in rows that expect no message: a warning matching any of these phrases fails the row.
const QRegularExpression AnyDataMessage(QStringLiteral("data file|help file|string table"));
} // namespace

// m_dir is shared by the slots and holds the edited ini file and the sound files.
class TestDiagnostics : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Where the program looks for each data file, within its program folder.
    static QString relativePath(int file)
    {
        switch (file) {
        case Tips:
            // The file names come from ResString, so they follow the loaded string table. Only the
            // folder prefixes are fixed here.
            return QStringLiteral("tips/") + ResString(112);
        case Licence:
            return QStringLiteral("EULA/") + ResString(165);
        case Help:
            return QStringLiteral("help/") + ResString(183);
        default:
            return QStringLiteral("strings.json");
        }
    }
    // ProgramDirectory is redirected per row through SetProgramDirectoryForTesting, so the path
    // lands in a temporary folder.
    static QString dataPath(int file) { return ProgramDirectory() + QLatin1Char('/') + relativePath(file); }

    // Reads the file the way the program does.
    static void open(int file)
    {
        switch (file) {
        case Tips:
            // Building and deleting the window is enough to make it read its file.
            delete new TipWindow;
            break;
        case Licence:
            delete new LicenceWindow;
            break;
        case Help:
            // Opens help with no parent. Any leftover FrmHelp window is then deleted so it does
            // not survive into the next row.
            ShowHelp(dataPath(Help), nullptr);
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->objectName() == QLatin1String("FrmHelp"))
                    delete window;
            }
            break;
        default:
            // Loads the file under test, then the built-in English table again, so later rows and
            // ResString lookups have a full table whatever the broken file did.
            LoadStringTable(dataPath(Strings));
            LoadStringTable(QStringLiteral(":/strings/en_US.json"));
            break;
        }
    }

private slots:
    void init()
    {
        // Message boxes become a no-op, so a failure that would show one cannot block the run.
        StartFromFirstRun();
        SetMessageBoxForTesting([](QWidget *, const QString &, const QString &) {});
    }
    void cleanup()
    {
        SetMessageBoxForTesting(nullptr);
        // Removes any file left where the settings folder belongs, such as the blocker if the
        // settings test stopped early.
        QFile::remove(QFileInfo(SettingsStore::DefaultIniPath()).path());
        // Drops the filter rules that some tests set, so the next test starts with the default
        // levels.
        QLoggingCategory::setFilterRules(QString());
    }

    void onlyWarningsShowByDefault()
    {
        // The environment variable overrides the default levels this test checks.
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
            QSKIP("QT_LOGGING_RULES chooses the levels");
        for (const QLoggingCategory *category : {&lcSettings(), &lcSound(), &lcData()}) {
            QVERIFY(QByteArray(category->categoryName()).startsWith("orvane."));
            QVERIFY(category->isWarningEnabled());
            QVERIFY(!category->isInfoEnabled());
        }
        // A wildcard rule reaches every orvane category, shown here through the sound category.
        QLoggingCategory::setFilterRules(QStringLiteral("orvane.*.debug=true"));
        QVERIFY(lcSound().isDebugEnabled());
    }

    void settingsThatCannotBeWrittenAreLogged()
    {
        // A file where the settings folder belongs: the store cannot be written, even as root.
        const QString folder = QFileInfo(SettingsStore::DefaultIniPath()).path();
        // Removing the folder and putting a plain file at its path makes writing fail, even for
        // root.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString expected = QStringLiteral("The settings could not be written to %1 (QSettings::AccessError)")
                                     .arg(SettingsStore::DefaultIniPath());
        // ignoreMessage matches one occurrence each, so the message is expected once from
        // SaveSettings and once from ResetSettings.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(expected));
        QVERIFY(!SaveSettings());
        QTest::ignoreMessage(QtWarningMsg, qPrintable(expected));
        SettingsStore store;
        QVERIFY(!ResetSettings(store));

        // Once the blocker is gone, saving must succeed and log nothing.
        QVERIFY(QFile::remove(folder));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("could not be written")));
        QVERIFY(SaveSettings());
    }

    void ignoredStoredValuesAreNamedWhenAsked()
    {
        const QString path = m_dir.filePath(QStringLiteral("edited.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // FrmMainTop is not a number and BackImage is outside 101..150, so both fall back with a
        // message. CardLayout=2 is valid and must pass silently.
        file.write("[FormSettings]\nFrmMainTop=12abc\n[SystemSettings]\nBackImage=999\nCardLayout=2\n");
        file.close();
        // These messages are logged at info level and appear only when that level is enabled.
        QLoggingCategory::setFilterRules(QStringLiteral("orvane.settings.info=true"));
        QTest::ignoreMessage(QtInfoMsg, "[FormSettings] FrmMainTop=12abc is not a whole number in "
                                        "-2147483648..2147483647; using 0");
        QTest::ignoreMessage(QtInfoMsg, "[SystemSettings] BackImage=999 is not a whole number in 101..150; using 102");
        QTest::failOnWarning(QRegularExpression(QStringLiteral("CardLayout")));
        SettingsStore store(path);
        SettingValues table;
        LoadSettings(store, table);
        QCOMPARE(table.CardLayout, 2);
    }

    void anUnplayableSoundFileIsLogged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // none: no file
        // QByteArray() is null, not merely empty; the test reads that as "write no file".
        QTest::newRow("missing") << "missing.wav" << QByteArray();
        QTest::newRow("not a wave") << "text.wav" << QByteArray("not a wave");
        QTest::newRow("compressed wave") << "mp3.wav"
                                         << QByteArray("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x55\0\x01\0\x40\x1f\0\0"
                                                       "\x40\x1f\0\0\x01\0\x08\0data\x08\0\0\0\0\0\0\0\0\0\0\0",
                                                       52);
    }
    void anUnplayableSoundFileIsLogged()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("The sound file %1 is missing or is not a PCM wave file; the "
                                                       "alert sound plays instead")
                                            .arg(path)));
        // If the expected warning is never logged, the ignoreMessage above makes the test fail.
        CreateSystemWavePlayer()->play(path);
    }

    void aMissingSoundDeviceIsLoggedOnce()
    {
        // The first-call warning can only be checked where there is no output device.
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has a sound output");
        const std::unique_ptr<WavePlayer> player = CreateSystemWavePlayer();
        QTest::ignoreMessage(QtWarningMsg, "No sound output device; sounds stay silent until one appears");
        QVERIFY(!player->deviceAvailable());
        // Every click asks again; the log does not fill up with the same line.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No sound output device")));
        // The second check must not log again; failOnWarning turns a repeat into a failure.
        QVERIFY(!player->deviceAvailable());
    }

    void aDataFileThatCannotBeReadIsLogged_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("message"); // %1 is the path; empty: nothing is logged
        // A missing file and a folder in its place give the same message.
        const QString missing = QStringLiteral("The data file %1 is missing or is not a file");
        QTest::newRow("tips missing") << int(Tips) << int(Absent) << missing;
        QTest::newRow("tips a folder") << int(Tips) << int(Folder) << missing;
        QTest::newRow("tips present") << int(Tips) << int(Shipped) << QString();
        QTest::newRow("licence missing") << int(Licence) << int(Absent) << missing;
        QTest::newRow("licence present") << int(Licence) << int(Shipped) << QString();
        QTest::newRow("help missing") << int(Help) << int(Absent)
                                      << QStringLiteral("The help file %1 is missing or is not a file");
        QTest::newRow("help present") << int(Help) << int(Shipped) << QString();
        QTest::newRow("string table missing")
            << int(Strings) << int(Absent)
            << QStringLiteral("The string table %1 cannot be read: No such file or directory");
        QTest::newRow("string table a folder")
            << int(Strings) << int(Folder)
            << QStringLiteral("The string table %1 cannot be read: file to open is a directory");
        QTest::newRow("string table garbage")
            << int(Strings) << int(Garbage)
            << QStringLiteral("The string table %1 holds no table: illegal value at byte 1");
        QTest::newRow("string table present") << int(Strings) << int(Shipped) << QString();
    }
    void aDataFileThatCannotBeReadIsLogged()
    {
        QFETCH(int, file);
        QFETCH(int, content);
        QFETCH(QString, message);
        // The shipped string table comes from the resources. The other files come from the source
        // tree named by ORVANE_SOURCE_DIR.
        const QString shipped =
            file == Strings ? QStringLiteral(":/strings/en_US.json")
                            : qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/data/") + relativePath(file);
        QTemporaryDir program;
        SetProgramDirectoryForTesting(program.path());
        const QString path = dataPath(file);
        // The parent folder always exists, so Absent means only the file itself is missing.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (content == Folder)
            QVERIFY(QDir().mkpath(path));
        if (content == Shipped)
            QVERIFY(QFile::copy(shipped, path));
        if (content == Garbage) {
            QFile garbage(path);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write("not json");
        }
        if (message.isEmpty())
            QTest::failOnWarning(AnyDataMessage);
        else
            QTest::ignoreMessage(QtWarningMsg, qPrintable(message.arg(path)));
        // Reading happens here, after the expectations are set.
        open(file);
    }
};

// A full QApplication is needed because open creates widgets.
QTEST_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
