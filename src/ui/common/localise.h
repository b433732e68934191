#pragma once

#include "model/text/textid.h"

#include <QString>

class QObject;
class QTabWidget;
class QWidget;

// Replaces the string ids of a window's design by the texts of the string table.
// Each assignment that fails is skipped silently; the control keeps its text.
void LocaliseForm(QWidget *form);

// Ties a control (or a window, for its title) to its text in the string table;
// LocaliseForm puts the text in.
void SetTextId(QObject *control, TextId id);
// Adds a page whose caption is the text of the id.
int AddLocalisedTab(QTabWidget *tabs, QWidget *page, TextId caption);
