#pragma once

class QWidget;

// Keeps a window above all ordinary windows, or returns it to the normal band,
// without re-creating it.
void SetTopMost(QWidget *window, bool onTop);

// Whether a click or the window manager may give the window the focus; changed
// in place on a shown window, as SetTopMost is.
void SetAcceptsFocus(QWidget *window, bool accepts);
