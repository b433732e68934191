#pragma once

#include <QString>

class QWidget;

// Shows the program's HTML help in a window of its own, opening it at its
// table of contents; a second call brings the open window forward.
void ShowHelp(const QString &path, QWidget *owner);
