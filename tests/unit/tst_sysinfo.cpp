/*
 * Tests GetKeyValue, which reads one registry value as text, and LaunchSysInfo, which picks a
 * system-information program and starts it. Both run against fakes: FakeRegistry answers from a
 * map, and FakeSystem stands in for files, the PATH and process start. FakeSystem records every
 * start attempt without starting anything. With a registry, the program comes from a path value or
 * else a folder value. Without one, it is the first candidate of SysInfoCandidates found on the
 * PATH.
 */
#include "platform/desktop/sysinfo.h"

#include <QMap>
#include <QtTest>

namespace {

// These are the two keys under which the registry tests place the program's full path (value PATH)
// and its folder (value MSINFO).
const QString MsinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString LocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

struct Value {
    QByteArray data;
    // Strings are the default type, so most rows give only the bytes.
    int type = RegSz;
};

// A registry of a few values; every other read fails.
class FakeRegistry : public RegistryReader {
public:
    // Keyed as the key path, then '|', then the value name.
    QMap<QString, Value> values; // "key|name"
    bool query(RegistryRoot root, const QString &keyPath, const QString &valueName, QByteArray &data,
               int &type) override
    {
        const auto it = values.constFind(keyPath + u'|' + valueName);
        // Any root other than HKeyLocalMachine fails, even for a stored key.
        if (root != HKeyLocalMachine || it == values.constEnd())
            return false;
        data = it->data;
        type = it->type;
        return true;
    }
};

// Records what would have been started.
class FakeSystem : public SysInfoEnvironment {
public:
    bool hasRegistry = false;
    FakeRegistry fakeRegistry;
    QStringList files;
    QMap<QString, QString> onPath; // name -> full path
    bool startWorks = true;
    QList<SysInfoCommand> started;
    QList<SysInfoCommand> attempts;

    // A null reader stands for a system without a registry, which sends LaunchSysInfo to the PATH
    // candidates.
    RegistryReader *registry() override { return hasRegistry ? &fakeRegistry : nullptr; }
    bool fileExists(const QString &path) override { return files.contains(path); }
    // An unknown name gives an empty QString, meaning it was not found.
    QString findExecutable(const QString &name) override { return onPath.value(name); }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        attempts.append({program, arguments});
        // Like the system: a program whose file is not there does not start.
        const bool ok = startWorks && (files.contains(program) || onPath.values().contains(program));
        if (ok)
            started.append({program, arguments});
        return ok;
    }
};

// Returns four little-endian bytes, the layout of a DWORD value. For example, 0x00010005 becomes
// 05 00 01 00, with zero bytes inside that a string read would cut.
QByteArray Dword(quint32 n)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(n, bytes.data());
    return bytes;
}

} // namespace

class TestSysInfo : public QObject {
    Q_OBJECT

private slots:
    void valuesReadAsText_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::newRow("string") << QByteArray("C:\\Program Files\\msinfo32.exe") << RegSz
                                << "C:\\Program Files\\msinfo32.exe";
        // A string ends at its first zero byte, so "abc\0def\0" reads abc.
        QTest::newRow("string cut at its first zero byte") << QByteArray("abc\0def\0", 8) << RegSz << "abc";
        QTest::newRow("empty string") << QByteArray("\0", 1) << RegSz << "";
        // Numbers read as &h followed by upper-case hex without leading zeros: 0x00000A05 gives
        // &hA05, and 0 gives &h0.
        QTest::newRow("number") << Dword(0x00000A05) << RegDword << "&hA05";
        QTest::newRow("number zero") << Dword(0) << RegDword << "&h0";
        // The zero bytes inside 0x00010005 must not cut the number short.
        QTest::newRow("number with a zero byte inside") << Dword(0x00010005) << RegDword << "&h10005";
        QTest::newRow("largest number") << Dword(0xFFFFFFFF) << RegDword << "&hFFFFFFFF";
        // Exactly RegistryValueBytes bytes still fit; one byte more fails (see
        // failedReadsGiveEmptyText).
        QTest::newRow("value filling the buffer")
            << QByteArray(RegistryValueBytes, 'x') << RegSz << QString(RegistryValueBytes, u'x');
        // Other types succeed but leave the text untouched, so it keeps "before".
        QTest::newRow("expandable string keeps the text") << QByteArray("%windir%\\x.exe") << 2 << "before";
        QTest::newRow("binary keeps the text") << QByteArray("\x01\x02", 2) << 3 << "before";
    }
    void valuesReadAsText()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, type);
        QFETCH(QString, value);
        FakeRegistry registry;
        registry.values.insert(QStringLiteral("Key|Name"), {data, type});
        // Starting from "before" shows up a read that leaves the text alone.
        QString text = QStringLiteral("before");
        QVERIFY(GetKeyValue(registry, HKeyLocalMachine, QStringLiteral("Key"), QStringLiteral("Name"), text));
        QCOMPARE(text, value);
    }

    void failedReadsGiveEmptyText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("no such key") << "Other"
                                     << "Name" << QByteArray("x");
        QTest::newRow("no such value") << "Key"
                                       << "Other" << QByteArray("x");
        QTest::newRow("value larger than the buffer") << "Key"
                                                      << "Name" << QByteArray(RegistryValueBytes + 1, 'x');
    }
    void failedReadsGiveEmptyText()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        FakeRegistry registry;
        registry.values.insert(QStringLiteral("Key|Name"), {data, RegSz});
        QString text = QStringLiteral("before");
        QVERIFY(!GetKeyValue(registry, HKeyLocalMachine, key, name, text));
        // Every failed read returns false and clears the text, rather than leaving "before".
        QVERIFY(text.isEmpty());
    }

    void theRegistryNamesTheProgram_data()
    {
        QTest::addColumn<QByteArray>("pathValue"); // empty: absent
        QTest::addColumn<int>("pathType");
        QTest::addColumn<QByteArray>("folderValue"); // empty: absent
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("attempts");
        QTest::addColumn<bool>("started");
        const QString program = QStringLiteral("C:\\Tools\\MSINFO\\msinfo32.exe");
        // This is the folder value plus the file name LaunchSysInfo appends in upper case;
        // FakeSystem compares paths exactly, so the case matters.
        const QString inFolder = QStringLiteral("C:\\Shared\\MSInfo\\MSINFO32.EXE");
        QTest::newRow("path value, file present")
            << program.toLatin1() << RegSz << QByteArray() << QStringList{program} << QStringList{program} << true;
        // The path value is started without checking the file, so the fake's start fails, and
        // LaunchSysInfo fails with it.
        QTest::newRow("path value, file missing: started anyway, and fails")
            << program.toLatin1() << RegSz << QByteArray() << QStringList{} << QStringList{program} << false;
        QTest::newRow("path value wins over the folder")
            << program.toLatin1() << RegSz << QByteArray("C:\\Shared\\MSInfo") << QStringList{program, inFolder}
            << QStringList{program} << true;
        QTest::newRow("folder value, program there") << QByteArray() << RegSz << QByteArray("C:\\Shared\\MSInfo")
                                                     << QStringList{inFolder} << QStringList{inFolder} << true;
        // The folder is checked for the program first: with it missing, nothing is tried.
        QTest::newRow("folder value, program missing: nothing started")
            << QByteArray() << RegSz << QByteArray("C:\\Shared\\MSInfo") << QStringList{} << QStringList{} << false;
        // A path value that is not a string gives an empty path, and then the folder value is not
        // used either, though its program is there.
        QTest::newRow("path value of another type: empty path, nothing started")
            << program.toLatin1() << 2 << QByteArray("C:\\Shared\\MSInfo") << QStringList{program, inFolder}
            << QStringList{} << false;
        QTest::newRow("no values") << QByteArray() << RegSz << QByteArray() << QStringList{program} << QStringList{}
                                   << false;
    }
    void theRegistryNamesTheProgram()
    {
        QFETCH(QByteArray, pathValue);
        QFETCH(int, pathType);
        QFETCH(QByteArray, folderValue);
        QFETCH(QStringList, files);
        QFETCH(QStringList, attempts);
        QFETCH(bool, started);
        FakeSystem system;
        system.hasRegistry = true;
        // A program is on the PATH in every row, so any fall-back to the PATH would show in the
        // attempts.
        system.onPath.insert(QStringLiteral("gnome-system-monitor"), QStringLiteral("/usr/bin/gnome-system-monitor"));
        if (!pathValue.isEmpty())
            system.fakeRegistry.values.insert(MsinfoKey + QStringLiteral("|PATH"), {pathValue, pathType});
        if (!folderValue.isEmpty())
            system.fakeRegistry.values.insert(LocationKey + QStringLiteral("|MSINFO"), {folderValue, RegSz});
        system.files = files;
        QCOMPARE(LaunchSysInfo(system), started);
        QStringList tried;
        for (const SysInfoCommand &attempt : system.attempts) {
            tried.append(attempt.program);
            // Every command is started without arguments.
            QVERIFY(attempt.arguments.isEmpty());
        }
        QCOMPARE(tried, attempts); // the PATH is not searched where there is a registry
    }

    void elsewhereTheFirstProgramOnThePathStarts_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<QString>("attempt"); // empty: none
        QTest::addColumn<bool>("started");
        // The rows use the real candidate list, its first and last entries, so they hold whatever
        // names it contains.
        const QList<SysInfoCommand> candidates = SysInfoCandidates();
        const QString first = candidates.first().program;
        const QString last = candidates.last().program;
        QTest::newRow("the first candidate") << QStringList{first, last} << true << first << true;
        QTest::newRow("a later candidate") << QStringList{last} << true << last << true;
        QTest::newRow("none installed") << QStringList{} << true << QString() << false;
        QTest::newRow("installed but not startable") << QStringList{last} << false << last << false;
    }
    void elsewhereTheFirstProgramOnThePathStarts()
    {
        QFETCH(QStringList, installed);
        QFETCH(bool, startWorks);
        QFETCH(QString, attempt);
        QFETCH(bool, started);
        FakeSystem system;
        system.startWorks = startWorks;
        for (const QString &name : installed)
            system.onPath.insert(name, QStringLiteral("/usr/bin/") + name);
        QCOMPARE(LaunchSysInfo(system), started);
        if (attempt.isEmpty()) {
            QVERIFY(system.attempts.isEmpty());
        } else {
            // Only one attempt is expected: once the first installed candidate starts, the later
            // one is not tried.
            QCOMPARE(system.attempts.size(), 1);
            QCOMPARE(system.attempts.first().program, QStringLiteral("/usr/bin/") + attempt);
        }
    }

    void candidatesAreBareProgramNames()
    {
        // Looked up on the PATH and started directly: no shell syntax, no paths.
        const QList<SysInfoCommand> candidates = SysInfoCandidates();
        QVERIFY(!candidates.isEmpty());
        for (const SysInfoCommand &candidate : candidates) {
            QVERIFY(!candidate.program.isEmpty());
            QVERIFY(!candidate.program.contains(u'/'));
            QVERIFY(!candidate.program.contains(u' '));
        }
    }
};

// No widgets are built here, so a core application is enough.
QTEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
