// Saving the hand to a file and copying it: the file holds the record whole,
// a file that cannot be written is told and leaves nothing behind.
#include "model/cards/cardentry.h"
#include "model/hand/cardtracker.h"
#include "model/hand/handexport.h"
#include "model/text/stringtable.h"
#include "ui/play/handfile.h"
#include "ui/common/secondarywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Plays each space-separated code in turn and fails at the first card the tracker refuses.
// CardFromCode's result is dereferenced, so every code given must be one it knows.
void Play(CardTracker &tracker, const QString &codes)
{
    for (const QString &code : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QCOMPARE(tracker.play(*CardFromCode(code)), PlayRefusal::None);
}

// Sets up a started hand with a few moves in it, so the saved or copied text has content to
// compare.
void StartHand(CardTracker &tracker, Game game)
{
    HandRecord hand = NewHandRecord(game, South);
    // Only Bridge gets a contract, 3NT with S, before the game starts.
    if (game == Game::Bridge)
        hand.contract = ParseContract(u"3NT S");
    tracker.startGame(hand, FullDeck);
    // Free takes a single card action, clearing QS. The other games play five cards, and the
    // fifth, 5H, opens a second trick, which the clipboard test expects as "Trick 2: East 5H".
    if (game == Game::Free)
        tracker.apply(*CardFromCode(u"QS"), CardAction::Clear);
    else
        Play(tracker, QStringLiteral("2C KC AC 3C 5H"));
}

// Returns the file as UTF-8 text, or an empty string when it cannot be opened, so a missing file
// never matches a nonempty hand text.
QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestHandFile : public QObject {
    Q_OBJECT

    QStringList m_messages;
    // One temporary folder shared by all tests of the class; the unwritable-target test makes its
    // own so its entry list starts known.
    QTemporaryDir m_dir;

    // The text a save at this moment writes; a save across midnight may write either day's.
    static bool IsTheHand(const QString &text, const CardTracker &tracker, QDate before)
    {
        return text == HandText(tracker, before) || text == HandText(tracker, QDate::currentDate());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Message boxes are replaced for the whole run. Each text is appended to m_messages, which
        // init empties before every test, so a test can count the errors reported.
        SetMessageBoxForTesting([this](QWidget *, const QString &text, const QString &) { m_messages.append(text); });
    }
    void init() { m_messages.clear(); }
    // Puts the normal save chooser back after each test, since several tests install a fake one.
    void cleanup() { SetSaveFileChooserForTesting(nullptr); }
    void cleanupTestCase() { SetMessageBoxForTesting(nullptr); }

    // Each row pairs a game with the file suffix its record must be saved under: pbn for Bridge,
    // txt for the other two.
    void savesTheRecord_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Bridge as PBN") << int(Game::Bridge) << "pbn";
        QTest::newRow("Hearts as a trick log") << int(Game::Hearts) << "txt";
        QTest::newRow("Free as the card states") << int(Game::Free) << "txt";
    }

    void savesTheRecord()
    {
        QFETCH(int, game);
        QFETCH(QString, suffix);
        CardTracker tracker;
        StartHand(tracker, Game(game));
        QString suggested, filter;
        // The fake chooser records the suggested path and the filter, then answers at once with
        // the same file name inside the test folder, so the save runs without any dialog.
        SetSaveFileChooserForTesting([&](QWidget *, const QString &path, const QString &filterText,
                                         const std::function<void(const QString &)> &chosen) {
            suggested = path;
            filter = filterText;
            chosen(m_dir.filePath(QFileInfo(path).fileName()));
        });
        // Taken before saving, so IsTheHand can accept the text of either this day or the day
        // current at the check.
        const QDate before = QDate::currentDate();
        SaveHandDialog(nullptr, tracker);

        const QString name = QFileInfo(suggested).fileName();
        // The suggested name must start with the game's word and a space and end with the suffix;
        // GameWords is indexed by the game's number.
        QVERIFY2(name.startsWith(GameWords()[game] + QLatin1Char(' ')) && name.endsWith(QLatin1Char('.') + suffix),
                 qPrintable(name));
        QVERIFY(filter.contains(QStringLiteral("*.") + suffix));
        QVERIFY(IsTheHand(Read(m_dir.filePath(name)), tracker, before));
        QVERIFY(m_messages.isEmpty());
    }

    // A file that cannot be written: the user is told where and why, and no
    // file, whole or half, is left; an existing one keeps its content.
    void unwritableTargets_data()
    {
        QTest::addColumn<QString>("target"); // in the test's folder
        QTest::newRow("folder missing") << "missing/hand.pbn";
        QTest::newRow("folder is a file") << "afile/hand.pbn";
        QTest::newRow("the name is a folder") << "afolder";
    }

    void unwritableTargets()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        // An existing file with known content and an empty folder let the rows aim at a file used
        // as a folder and at a folder used as the file.
        QFile file(dir.filePath(QStringLiteral("afile")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("afolder")));
        // Listed before the save with hidden entries included, so any temporary or partial file a
        // failed save leaves behind shows up as a difference.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const QString path = dir.filePath(target);
        // The save must return false, and exactly one message must name the path in native
        // separators.
        QVERIFY(!SaveHandFile(nullptr, path, QStringLiteral("[Event \"?\"]\n")));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QDir::toNativeSeparators(path)), qPrintable(m_messages[0]));
        QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QCOMPARE(Read(dir.filePath(QStringLiteral("afile"))), QStringLiteral("kept"));
        QVERIFY(QDir(dir.filePath(QStringLiteral("afolder"))).isEmpty());
    }

    // Saving again replaces the file whole.
    void replacesAnEarlierFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("again.txt"));
        // The longer first text makes any leftover tail visible if the second save did not replace
        // the whole file.
        QVERIFY(SaveHandFile(nullptr, path, QStringLiteral("a longer first record\n")));
        QVERIFY(SaveHandFile(nullptr, path, QStringLiteral("second\n")));
        QCOMPARE(Read(path), QStringLiteral("second\n"));
        QVERIFY(m_messages.isEmpty());
    }

    void cancelWritesNothing()
    {
        CardTracker tracker;
        StartHand(tracker, Game::Hearts);
        // This chooser answers with an empty path, as a cancelled dialog would; the folder's file
        // list must stay as it was, with no message shown.
        SetSaveFileChooserForTesting([](QWidget *, const QString &, const QString &,
                                        const std::function<void(const QString &)> &chosen) { chosen({}); });
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        SaveHandDialog(nullptr, tracker);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        QVERIFY(m_messages.isEmpty());
    }

    // The real dialog opens without blocking, asks to save with the game's
    // ending, and the file is written once it is accepted.
    void fileDialog()
    {
        CardTracker tracker;
        StartHand(tracker, Game::Bridge);
        const QDate before = QDate::currentDate();
        // With no fake chooser installed, the real dialog is shown and the call returns, so the
        // dialog is then looked up among the top-level widgets by its object name.
        SaveHandDialog(nullptr, tracker);
        QFileDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("saveHandDialog"))
                dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("pbn"));
        QCOMPARE(dialog->windowTitle(), ResString(TextId::SaveHandTitle));

        const QString path = m_dir.filePath(QStringLiteral("chosen.pbn"));
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, as the Save button
        // The file is written only after the acceptance is handled, so the test polls until it
        // exists.
        QTRY_VERIFY(QFileInfo::exists(path));
        QVERIFY(IsTheHand(Read(path), tracker, before));
        QVERIFY(m_messages.isEmpty());
    }

    void copyPutsTheSameTextOnTheClipboard()
    {
        CardTracker tracker;
        StartHand(tracker, Game::Spades);
        const QDate before = QDate::currentDate();
        CopyHand(tracker);
        // The clipboard must hold the same text a save at this moment would write.
        QVERIFY(IsTheHand(QGuiApplication::clipboard()->text(), tracker, before));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Trick 2: East 5H")));
    }
};

// QTEST_MAIN creates the application object, which the clipboard and the dialogs need, and runs
// each private slot as a test.
QTEST_MAIN(TestHandFile)
#include "tst_handfile.moc"
