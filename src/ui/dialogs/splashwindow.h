#pragma once

#include "ui/common/secondarywindow.h"

#include <QPointer>
#include <QScreen>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The borderless title window of the program's start, which closes itself
// after a while, and of the "Splash Screen" command, which keeps it open.
class SplashWindow : public SecondaryWindow {
    Q_OBJECT

public:
    // Comes up centred on the screen given (the strip's), else on the primary one.
    explicit SplashWindow(QWidget *owner = nullptr, QScreen *screen = nullptr);

    // The heart, club, spade and diamond.
    std::array<QLabel *, 4> suitImages{};
    QLabel *productLabel = nullptr;
    QLabel *platformLabel = nullptr;
    QLabel *copyrightLabel = nullptr;
    QLabel *companyLabel = nullptr;
    QLabel *warningLabel = nullptr;
    QPushButton *closeButton = nullptr;
    QCheckBox *startupBox = nullptr;
    QLabel *startupLabel = nullptr;
    QTimer *closeTimer = nullptr;

    // closeTimer's tick: the window closes itself.
    void closeTimerFired();

protected:
    void closeFinished() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillControls();
    void closeClicked();
    void startupBoxClicked();

    bool m_backgroundPressed = false;
    QPointer<QScreen> m_screen;
};

// Shows the splash screen modeless, loading it unless it is loaded already,
// and paints it at once. With stayOpen (the menu command) it does not close
// by itself. A new one comes up centred on the screen given, the strip's.
SplashWindow *ShowSplash(bool stayOpen, QScreen *screen = nullptr);
