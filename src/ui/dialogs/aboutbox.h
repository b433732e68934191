#pragma once

#include "ui/common/secondarywindow.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class SysInfoEnvironment;

// The about box: the program's name and description, and a way to the
// system's own system-information program.
class AboutBox : public SecondaryWindow {
    Q_OBJECT

public:
    bool blocksTrayIcon() const override { return isOpen(); }
    explicit AboutBox(QWidget *owner = nullptr);

    // Starts the system-information program, or says that there is none.
    void StartSysInfo();

    // The heart, club, spade and diamond.
    std::array<QLabel *, 4> suitImages{};
    QLabel *versionLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    // The etched rule: a white line under a grey one.
    std::array<QFrame *, 2> etchedRule{};
    QLabel *disclaimerLabel = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *systemInfoButton = nullptr;

protected:
    void closeFinished() override;
    // Esc is the "OK" button.
    void reject() override;

private:
    void fillControls();
    void okClicked();
    void systemInfoClicked();
};

// The program's description and its title as the about box shows them.
extern const QString ProgramDescription;
extern const QString ProgramTitle;

// Opens the about box, modal, owned by the given window, and returns at once.
void ShowAbout(QWidget *owner);

// Tests stand in for the system; null restores it.
void SetSysInfoEnvironmentForTesting(SysInfoEnvironment *environment);
