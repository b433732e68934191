#pragma once

#include "dialogs/form.h"

class QPlainTextEdit;
class QPushButton;

// The licence-agreement viewer: the licence file's text in a scrolling box.
class FrmEULA : public Form {
    Q_OBJECT

public:
    explicit FrmEULA(QWidget *owner = nullptr);

    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void Unloaded() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Load();
    void Command1Click();
};

// The licence file beside the program, named by the string table.
QString LicenceFilePath();

// Shows the viewer modally, owned by the given window.
void ShowEula(QWidget *owner);
