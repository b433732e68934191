/*
 * Checks that LocaliseForm and the help window take their texts from whichever string table is
 * loaded. initTestCase routes sounds to a recording player and writes an upper-cased copy of the
 * shipped table into a temporary folder, so a localised text can be recognised by its capitals.
 * cleanup reloads the shipped table after every test, so no test sees another test's translation.
 * The tab tests localise a bare form, the Options test localises a started application's dialog,
 * and the help test inspects the window ShowHelp opens for a missing file.
 */
#include "recordingplayer.h"
#include "testsupport.h"

#include "app/application.h"
#include "ui/strip/stripwindow.h"
#include "ui/dialogs/helpwindow.h"
#include "ui/common/localise.h"
#include "model/text/stringtable.h"
#include "ui/dialogs/optionsdialog.h"
#include "platform/sound/soundeffects.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Resource path of the shipped table; WriteCapitalTable reads it and cleanup reloads it.
const QString Shipped = QStringLiteral(":/strings/en_US.json");

// A translation that is told apart at a glance: the shipped table in capitals.
QString WriteCapitalTable(const QTemporaryDir &dir)
{
    QFile shipped(Shipped);
    // An empty path on any read or write failure is what initTestCase checks for.
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    QJsonObject table = QJsonDocument::fromJson(shipped.readAll()).object();
    // Each value becomes its upper-cased string while the keys stay the same, so every id still
    // resolves. A value that is not a string turns into an empty string through toString.
    for (auto it = table.begin(); it != table.end(); ++it)
        *it = it->toString().toUpper();
    const QString path = dir.filePath(QStringLiteral("capitals.json"));
    QFile file(path);
    // A negative result from write counts as failure; the file closes when it leaves scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(table).toJson()) < 0)
        return {};
    return path;
}

} // namespace

class TestLocalise : public QObject {
    Q_OBJECT

    RecordingPlayer m_player;
    // The folder lives as long as the test object, so the capitals file stays on disk for every
    // test.
    QTemporaryDir m_dir;
    QString m_capitals;

private slots:
    void initTestCase()
    {
        SetWavePlayer(&m_player);
        m_capitals = WriteCapitalTable(m_dir);
        QVERIFY(!m_capitals.isEmpty());
    }

    // Runs after each test function and each data row, so the next one starts from the shipped
    // table.
    void cleanup() { QVERIFY(LoadStringTable(Shipped)); }

    // A tab takes its caption from its tag (the tab's data) and its tooltip
    // from the id written as its tooltip; what is no id of the table stays.
    void tabsTakeCaptionAndTooltipFromTheirIds_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shownTooltip");
        // The tag's id chooses the caption, and an empty tooltip stays empty.
        QTest::newRow("caption only") << "161"
                                      << ""
                                      << "Behavior"
                                      << "";
        QTest::newRow("caption and tooltip") << "199"
                                             << "163"
                                             << "Layout"
                                             << "Sound";
        // Spaces around the digits are tolerated, as the expected Appearance shows.
        QTest::newRow("blanks around the id") << " 162 "
                                              << ""
                                              << "Appearance"
                                              << "";
        // Ids missing from the table leave both the caption Design and the tooltip 1044 as they
        // were.
        QTest::newRow("id not in the table") << "1043"
                                             << "1044"
                                             << "Design"
                                             << "1044";
        QTest::newRow("no number") << "Page"
                                   << "Tip"
                                   << "Design"
                                   << "Tip";
        // Digits followed by a letter are not read as an id, so the caption stays Design.
        QTest::newRow("digits then a letter") << "205x"
                                              << ""
                                              << "Design"
                                              << "";
    }
    void tabsTakeCaptionAndTooltipFromTheirIds()
    {
        QFETCH(QString, tag);
        QFETCH(QString, tooltip);
        QFETCH(QString, caption);
        QFETCH(QString, shownTooltip);
        QWidget form;
        auto *tabs = new QTabWidget(&form);
        tabs->addTab(new QWidget, QStringLiteral("Design"));
        // The id goes into the tab bar's data for the tab, which is where LocaliseForm reads it.
        tabs->tabBar()->setTabData(0, tag);
        tabs->setTabToolTip(0, tooltip);
        // Uses the shipped table, because cleanup reloaded it after the previous row.
        LocaliseForm(&form);
        QCOMPARE(tabs->tabText(0), caption);
        QCOMPARE(tabs->tabToolTip(0), shownTooltip);
    }

    // The Options dialog's tabs carry their ids like every other control, so
    // localising the dialog under another table recaptions them too.
    void optionsTabsAreLocalisedWithTheRest()
    {
        StartFromFirstRun();
        SetSetting(&SettingValues::SplashOnOff, 0);
        SetSetting(&SettingValues::TipsOnOff, 0);
        SetSetting(&SettingValues::ShrinkWindow, 0);
        Application::instance().start();
        QPointer<StripWindow> main = Application::instance().mainWindow();
        QVERIFY(main);
        QPointer<OptionsDialog> dialog = new OptionsDialog(main);
        dialog->fillControls();
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabs"));
        QVERIFY(tabs);
        // Before the capitals table is loaded, fillControls has left the shipped caption on the
        // fourth tab.
        QCOMPARE(tabs->tabText(3), QStringLiteral("Layout"));

        // Switching tables only after fillControls proves that LocaliseForm itself recaptions the
        // tabs.
        QVERIFY(LoadStringTable(m_capitals));
        LocaliseForm(dialog);
        const QStringList captions{"BEHAVIOR", "APPEARANCE", "SOUND", "LAYOUT"};
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(tabs->tabText(i), captions[i]);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("OPTIONS"));

        // Both windows are closed and deleted here, so the next test starts without them.
        dialog->close();
        delete dialog;
        main->close();
        delete main;
    }

    // The help window's own texts come from the table, as a translation has them.
    void helpWindowTextsComeFromTheTable()
    {
        QVERIFY(LoadStringTable(m_capitals));
        const QString missing = m_dir.filePath(QStringLiteral("no-such-help.html"));
        // Declares ShowHelp's warning as expected; the test fails if the warning is never printed.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("The help file " + missing + " is missing or is not a file"));
        ShowHelp(missing, nullptr);
        QTextBrowser *help = nullptr;
        // The help window is found among the top-level widgets by its object name; the last match
        // wins.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("FrmHelp"))
                help = qobject_cast<QTextBrowser *>(window);
        }
        QVERIFY(help);
        // Only the table's word is upper-cased; the application name is put in front of it
        // unchanged.
        QCOMPARE(help->windowTitle(), SettingsAppName + QStringLiteral(" HELP"));
        // The not-found message is table text with the missing path filled in.
        QCOMPARE(help->toPlainText(), QStringLiteral("THE HELP FILE %1 WAS NOT FOUND.").arg(missing));
        help->close();
    }
};

QTEST_MAIN(TestLocalise)
#include "tst_localise.moc"
