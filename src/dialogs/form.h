#pragma once

#include "appearance/retainedcanvas.h"

#include <QDialog>

// Base of the program's secondary windows: placed and sized in twips, drawn
// from a retained canvas, registered as open, and closed through the shrinking
// close so that each close runs once.
class Form : public QDialog, public RetainedCanvas {
    Q_OBJECT

public:
    explicit Form(QWidget *owner, Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // The design's client size, in twips; the window keeps it.
    void setClientSizeTwips(int width, int height);
    // A control's place in its parent, in twips; a negative size keeps the control's own.
    static void placeTwips(QWidget *control, int left, int top, int width = -1, int height = -1);
    // Centres the window on another window, or on the screen without one.
    void centreOn(const QWidget *other);

protected:
    // The window's own steps at a close request, before it shrinks away.
    virtual void QueryUnload() {}
    // The window is going: clear its loaded flag here.
    virtual void Unloaded() {}

    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
