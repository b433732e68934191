/*
 * Saves or copies a hand's record text. SaveHandDialog builds the text and a suggested path up
 * front, then hands a save callback to the chooser a test set, or else to a QFileDialog whose
 * selection arrives queued. The callback writes through SaveHandFile, which replaces the file
 * whole or shows why it could not. CopyHand puts the same text on the clipboard.
 */
#include "ui/play/handfile.h"

#include "model/hand/cardtracker.h"
#include "model/hand/handexport.h"
#include "model/settings/settingstable.h"
#include "model/text/stringtable.h"
#include "ui/common/secondarywindow.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Shared by every save; an empty std::function converts to false, so the file dialog is used until
// a test sets a chooser.
SaveFileChooser &Chooser()
{
    static SaveFileChooser chooser;
    return chooser;
}

void ChooseWithDialog(QWidget *parent, const QString &suggested, const QString &filter,
                      const std::function<void(const QString &)> &chosen)
{
    // The dialog deletes itself on close, and the connection ends with context, so a destroyed
    // parent drops the callback.
    auto *dialog = new QFileDialog(parent, ResString(TextId::SaveHandTitle), suggested, filter);
    dialog->setObjectName(QStringLiteral("saveHandDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the suggested file's suffix.
    dialog->setDefaultSuffix(QFileInfo(suggested).suffix());
    dialog->selectFile(suggested);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so that the file is written (and a failure told) once the dialog is gone.
    QObject *context = parent ? static_cast<QObject *>(parent) : QCoreApplication::instance();
    QObject::connect(dialog, &QFileDialog::fileSelected, context, chosen, Qt::QueuedConnection);
    dialog->open();
}

} // namespace

QString DefaultHandFileName(Game game, QDate date)
{
    // A game index outside GameWords() gives an empty word from value() instead of failing.
    return GameWords().value(static_cast<int>(game)) + QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd"))
           + QLatin1Char('.') + HandFileSuffix(game);
}

bool SaveHandFile(QWidget *parent, const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so the old file
    // survives any failure.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(text.toUtf8());
        // A failed write is remembered; commit then keeps the old file and drops the new one.
        if (file.commit())
            return true;
    }
    // Reached after a failed open or a failed commit; errorString says which.
    ShowOkMessage(parent, ResString(TextId::HandNotSaved).arg(QDir::toNativeSeparators(path), file.errorString()),
                  SettingsAppName);
    return false;
}

void SaveHandDialog(QWidget *parent, const CardTracker &tracker)
{
    const QDate today = QDate::currentDate();
    const Game game = tracker.hand().game;
    const QString text = HandText(tracker, today);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(DefaultHandFileName(game, today));
    const QString filter =
        game == Game::Bridge ? QStringLiteral("Portable Bridge Notation (*.pbn)") : QStringLiteral("Text (*.txt)");
    // Captures the text built now, so later play is not in the saved file; an empty path writes
    // nothing.
    const auto save = [parent, text](const QString &path) {
        if (!path.isEmpty())
            SaveHandFile(parent, path, text);
    };
    if (Chooser())
        Chooser()(parent, suggested, filter, save);
    else
        ChooseWithDialog(parent, suggested, filter, save);
}

void CopyHand(const CardTracker &tracker)
{
    QGuiApplication::clipboard()->setText(HandText(tracker, QDate::currentDate()));
}

void SetSaveFileChooserForTesting(SaveFileChooser chooser)
{
    Chooser() = std::move(chooser);
}
