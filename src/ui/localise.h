#pragma once

class QWidget;

// Replaces the string ids of a window's design by the texts of the string table.
// Each assignment that fails is skipped silently; the control keeps its text.
void LocaliseForm(QWidget *form);
