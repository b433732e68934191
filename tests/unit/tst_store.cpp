/*
 * Checks that the settings store matches a section by its letters in any case, in reads, in writes
 * and in the file it commits. Each data row writes its INI text to a file of its own and opens a
 * SettingsStore on it. The store reads FormSettings/FrmMainTop with a default of -1, writes 5,
 * reads again and commits. The whole file is then compared as Stored lists it, and a fresh store
 * reads it under yet another spelling.
 */
#include "model/settings/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Sections, like keys, are matched without regard to letter case: a
// hand-edited file may spell them in any case.

namespace {

// Everything the file holds, as "section/key=value", sorted.
QStringList Stored(const QString &path)
{
    QSettings file(path, QSettings::IniFormat);
    QStringList entries;
    for (const QString &key : file.allKeys())
        entries << key + QLatin1Char('=') + file.value(key).toString();
    // Sorting means the expected lists do not depend on the order in which sections and keys come
    // out of the file.
    entries.sort();
    return entries;
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeIni(const QByteArray &text)
    {
        // The file is named after the data tag, so each row gets its own file in a directory that
        // lives as long as the test object.
        const QString path = m_dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentDataTag()));
        QFile file(path);
        // An empty path reports a file that could not be opened or was written short.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            return {};
        return path;
    }

private slots:
    void sectionsInAnyCase_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("read");           // FormSettings/FrmMainTop before the write
        QTest::addColumn<QStringList>("afterWrite"); // the file once FrmMainTop=5 is written
        QTest::newRow("section in small letters")
            << QByteArray("[formsettings]\nFrmMainTop=300\nFrmMainLeft=7\n") << "300"
            << QStringList{"formsettings/FrmMainLeft=7", "formsettings/FrmMainTop=5"};
        // The key is found in capitals too, but the write stores it in the spelling asked for,
        // FrmMainTop.
        QTest::newRow("section and key in capitals")
            << QByteArray("[FORMSETTINGS]\nFRMMAINTOP=300\n") << "300" << QStringList{"FORMSETTINGS/FrmMainTop=5"};
        QTest::newRow("section without the key")
            << QByteArray("[formSettings]\nFrmMainLeft=7\n") << "-1"
            << QStringList{"formSettings/FrmMainLeft=7", "formSettings/FrmMainTop=5"};
        // The read finds the key in the second spelling, and the write updates it there, leaving
        // the first section as it was.
        QTest::newRow("key in the second spelling of the section")
            << QByteArray("[FormSettings]\nFrmMainLeft=7\n[formsettings]\nfrmmaintop=300\n") << "300"
            << QStringList{"FormSettings/FrmMainLeft=7", "formsettings/FrmMainTop=5"};
        // Where both spellings exist, the exact one wins for reading (1) and for writing (5), and
        // the other keeps its 2.
        QTest::newRow("the section as spelt comes first")
            << QByteArray("[formsettings]\nFrmMainTop=2\n[FormSettings]\nFrmMainTop=1\n") << "1"
            << QStringList{"FormSettings/FrmMainTop=5", "formsettings/FrmMainTop=2"};
        QTest::newRow("another section of the same letters is no match")
            << QByteArray("[FormSetting]\nFrmMainTop=300\n") << "-1"
            << QStringList{"FormSetting/FrmMainTop=300", "FormSettings/FrmMainTop=5"};
    }
    void sectionsInAnyCase()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, read);
        QFETCH(QStringList, afterWrite);
        const QString path = writeIni(ini);
        QVERIFY(!path.isEmpty());
        {
            SettingsStore store(path);
            QCOMPARE(store.ReadSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainTop"), -1), read);
            store.WriteSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainTop"), 5);
            QCOMPARE(store.ReadSetting(QStringLiteral("FormSettings"), QStringLiteral("FrmMainTop"), -1),
                     QStringLiteral("5"));
            QVERIFY(store.Commit());
        }
        QCOMPARE(Stored(path), afterWrite);
        const SettingsStore again(path);
        QCOMPARE(again.ReadSetting(QStringLiteral("formSETTINGS"), QStringLiteral("frmmaintop"), -1),
                 QStringLiteral("5"));
    }
};

QTEST_MAIN(TestStore)
#include "tst_store.moc"
