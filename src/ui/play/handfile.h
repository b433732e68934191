#pragma once

#include "model/games/gamerules.h"

#include <QDate>
#include <QString>

#include <functional>

class CardTracker;
class QWidget;

// Saves the hand as a record (model/hand/handexport) to a file the user chooses.
// The file dialog opens with open() and the call returns at once; the hand is
// taken as it stands now. A file that cannot be written is left as it was and
// the user is told why.
void SaveHandDialog(QWidget *parent, const CardTracker &tracker);
// Puts the same text on the clipboard.
void CopyHand(const CardTracker &tracker);

// Writes the text whole or not at all (QSaveFile); false, after a message, when it cannot.
bool SaveHandFile(QWidget *parent, const QString &path, const QString &text);
// The name the dialog suggests: the game and the day, ".pbn" for Bridge, ".txt" otherwise.
QString DefaultHandFileName(Game game, QDate date);

// Tests answer in place of the file dialog: they get the suggested path and
// the filter and call back with the chosen path, or not at all for Cancel.
using SaveFileChooser = std::function<void(QWidget *parent, const QString &suggested, const QString &filter,
                                           const std::function<void(const QString &)> &chosen)>;
void SetSaveFileChooserForTesting(SaveFileChooser chooser);
