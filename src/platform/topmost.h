#pragma once

class QWidget;

// Keeps a window above all ordinary windows, or returns it to the normal band,
// without re-creating it.
void SetTopMost(QWidget *window, bool onTop);
