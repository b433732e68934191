#pragma once

#include "ui/common/secondarywindow.h"

class QPlainTextEdit;
class QPushButton;

// The licence-agreement viewer: the licence file's text in a scrolling box.
class LicenceWindow : public SecondaryWindow {
    Q_OBJECT

public:
    bool blocksTrayIcon() const override { return isOpen(); }
    explicit LicenceWindow(QWidget *owner = nullptr);

    QPlainTextEdit *licenceText = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    void closeFinished() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fillControls();
    void closeClicked();
};

// The licence file beside the program, named by the string table.
QString LicenceFilePath();

// Opens the viewer, modal, owned by the given window, and returns at once.
void ShowEula(QWidget *owner);
