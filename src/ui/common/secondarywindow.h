#pragma once

#include "ui/common/retainedcanvas.h"

#include <QDialog>
#include <QFont>

#include <functional>

class QScreen;

// Opens a window beside the main window, wholly inside the work area of the
// screen that holds the main window (made smaller where it does not fit), so
// that the main window stays in view; centred on that screen while the main
// window is not shown.
void PlaceBesideMainWindow(QWidget *window, const QWidget *mainWindow);

// A fixed dialog frame: a title and a close box, no minimise or maximise box.
inline constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                                    | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowCloseButtonHint;

// The small windows' face: Arial, or the stand-in Qt picks where it is not installed.
QFont DesignFont(double points, bool bold = false);

// A message box with an OK button only. Tests put a recorder in its place.
using MessageBoxFunction = std::function<void(QWidget *parent, const QString &text, const QString &caption)>;
void ShowOkMessage(QWidget *parent, const QString &text, const QString &caption);
void SetMessageBoxForTesting(MessageBoxFunction messageBox);

// A question with Yes and No; true for Yes. Tests put their answer in its place.
using QuestionFunction = std::function<bool(QWidget *parent, const QString &text, const QString &caption)>;
bool AskYesNo(QWidget *parent, const QString &text, const QString &caption);
void SetQuestionForTesting(QuestionFunction question);
// The same question without a nested event loop: the answer comes later.
void AskYesNoLater(QWidget *parent, const QString &text, const QString &caption, std::function<void(bool)> answered);

// Base of the program's secondary windows: sized by their layouts, drawn
// from a retained canvas, registered as open, and closed through the shrinking
// close so that each close runs once.
class SecondaryWindow : public QDialog, public RetainedCanvas {
    Q_OBJECT

public:
    explicit SecondaryWindow(QWidget *owner, Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // The window takes the size its layout asks for, and keeps it: a longer
    // translation makes it larger, never cuts a text off.
    void fixSizeToLayout();
    // Centres the window on a screen: the one given (the strip's), else the primary one.
    void centreOnScreen(const QScreen *screen = nullptr);
    // Opens the window beside the main window, wholly on the screen that holds
    // it, so that the main window stays in view; centred on that screen while
    // the main window is not shown.
    void placeBeside(const QWidget *mainWindow);

    // From the end of the window's loading until it unloads.
    bool isOpen() const { return m_open; }
    // While such a window is open, the tray icon's clicks do nothing.
    virtual bool blocksTrayIcon() const { return false; }

protected:
    void setOpen(bool open) { m_open = open; }
    // The window's own steps at a close request, before it shrinks away.
    virtual void closeSteps() {}
    // The window is going: clear its loaded flag here.
    virtual void closeFinished() {}

    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_open = false;
};
