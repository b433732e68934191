#pragma once

#include "model/text/textfiles.h"
#include "ui/common/secondarywindow.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The tip of the day: one line of the tips file at a time, the first one
// drawn at random, the next ones in file order.
class TipWindow : public SecondaryWindow {
    Q_OBJECT

public:
    explicit TipWindow(QWidget *owner = nullptr);

    // Reads the tips from the file and shows one at random; false when the
    // file is missing or unreadable.
    bool LoadTips(const QString &path);
    // Shows the current line, unless there are no lines.
    void DisplayCurrentTip();

    const TipList &tips() const { return m_tips; }

    QLabel *picture = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *tipText = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *nextTipButton = nullptr;
    QCheckBox *startupBox = nullptr;
    QLabel *startupLabel = nullptr;

protected:
    void closeFinished() override;
    // Esc is the "OK" button.
    void reject() override;

private:
    void fillControls();
    void PickRandomTip();
    void StepToNextTip();
    void okClicked();
    void nextTipClicked();
    void startupBoxClicked();

    TipList m_tips;
};

// The tips file beside the program, named by the string table.
QString TipsFilePath();

// Shows the tip of the day modeless, centred on the screen of its owner (the
// strip); when it is open already, brings it forward.
void ShowTip(QWidget *owner);
