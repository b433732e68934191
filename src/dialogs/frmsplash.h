#pragma once

#include "dialogs/form.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The borderless title window of the program's start, which closes itself
// after a while, and of the "Splash Screen" command, which keeps it open.
class FrmSplash : public Form {
    Q_OBJECT

public:
    explicit FrmSplash(QWidget *owner = nullptr);

    // True from the end of loading until the window unloads.
    static inline bool SplashLoaded = false;

    // The heart, club, spade and diamond.
    std::array<QLabel *, 4> Image1{};
    QLabel *lblCompanyProduct = nullptr;
    QLabel *lblPlatform = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblCompany = nullptr;
    QLabel *lblWarning = nullptr;
    QPushButton *Command1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *Label1 = nullptr;
    QTimer *Timer1 = nullptr;

    // Timer1's tick: the window closes itself.
    void Timer1Timer();

protected:
    void Unloaded() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Load();
    void Command1Click();
    void Check1Click();

    bool m_backgroundPressed = false;
};

// Shows the splash screen modeless, loading it unless it is loaded already,
// and paints it at once. With stayOpen (the menu command) it does not close
// by itself.
FrmSplash *ShowSplash(bool stayOpen);
