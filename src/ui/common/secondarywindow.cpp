/*
 * Shared helpers for the secondary windows: a design font, an OK message and a yes/no question
 * that a set function object can replace, and placement beside the main window or centred on a
 * screen. SecondaryWindow deletes itself once closed, registers itself as open at every show, and
 * paints from its retained canvas. Esc and the close box both reach closeEvent, which passes the
 * request through HandleCloseRequest, so the window's closeSteps run once per close. closeFinished
 * runs only when the request lets the window go; otherwise the event is ignored and the window
 * stays while it shrinks.
 */
#include "ui/common/secondarywindow.h"

#include "model/layout/placement.h"
#include "ui/common/openwindows.h"
#include "ui/common/shrinkingclose.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

namespace {
MessageBoxFunction &MessageBox()
{
    // Empty until a function is set, and while empty the real box is shown.
    static MessageBoxFunction show;
    return show;
}
} // namespace

QFont DesignFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void ShowOkMessage(QWidget *parent, const QString &text, const QString &caption)
{
    if (MessageBox()) {
        MessageBox()(parent, text, caption);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void SetMessageBoxForTesting(MessageBoxFunction messageBox)
{
    MessageBox() = std::move(messageBox);
}

namespace {
QuestionFunction &Question()
{
    static QuestionFunction ask;
    return ask;
}
} // namespace

bool AskYesNo(QWidget *parent, const QString &text, const QString &caption)
{
    if (Question())
        return Question()(parent, text, caption);
    // Any answer but Yes, Esc included, gives false.
    return QMessageBox::question(parent, caption, text) == QMessageBox::Yes;
}

void AskYesNoLater(QWidget *parent, const QString &text, const QString &caption, std::function<void(bool)> answered)
{
    if (Question()) {
        // A set function answers at once, so the callback runs before this returns.
        answered(Question()(parent, text, caption));
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    // The box deletes itself once closed, and the answer is read in finished. Any way out but the
    // Yes button counts as No, and open() returns at once.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, answered = std::move(answered)] { answered(box->clickedButton() == box->button(QMessageBox::Yes)); });
    box->open();
}

void SetQuestionForTesting(QuestionFunction question)
{
    Question() = std::move(question);
}

SecondaryWindow::SecondaryWindow(QWidget *owner, Qt::WindowFlags flags)
    : QDialog(owner, flags)
{
    // Every closed window is deleted, so holders of a plain pointer to it must drop it at the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
}

void SecondaryWindow::fixSizeToLayout()
{
    if (!layout())
        return;
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // At once, not at the first show: the background is drawn for this size.
    // The controls' own layouts first, as some set their control's minimum size.
    const QList<QWidget *> controls = findChildren<QWidget *>();
    // findChildren lists a control before the controls inside it; walked backwards, the innermost
    // layouts are activated first.
    for (auto it = controls.crbegin(); it != controls.crend(); ++it) {
        if ((*it)->layout())
            (*it)->layout()->activate();
    }
    layout()->activate();
}

void SecondaryWindow::centreOnScreen(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}

void PlaceBesideMainWindow(QWidget *window, const QWidget *mainWindow)
{
    const QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const bool besideMain = mainWindow && mainWindow->isVisible();
    // Not yet framed, the window will get the frame the main window has.
    const QRect mainOuter = besideMain ? mainWindow->frameGeometry() : QRect();
    // The frame's thickness on each side, taken from the main window. For example, a frame at x
    // 100 around a client at x 108 gives a left margin of 8.
    const QMargins frame = besideMain ? QMargins(mainWindow->geometry().left() - mainOuter.left(),
                                                 mainWindow->geometry().top() - mainOuter.top(),
                                                 mainOuter.right() - mainWindow->geometry().right(),
                                                 mainOuter.bottom() - mainWindow->geometry().bottom())
                                      : QMargins();
    // Room for the window's client once the frame is added; shrinking it never goes below the
    // window's minimum size, so a large minimum can still overflow the area.
    const QSize room = area.size().shrunkBy(frame);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    if (!besideMain) {
        window->move(area.center() - window->rect().center());
        return;
    }
    // PlaceBeside works with the framed size the window will have, and its result becomes the
    // window's position.
    window->move(PlaceBeside(mainOuter, window->size().grownBy(frame), area));
}

void SecondaryWindow::placeBeside(const QWidget *mainWindow)
{
    PlaceBesideMainWindow(this, mainWindow);
}

void SecondaryWindow::closeEvent(QCloseEvent *event)
{
    // False for a request absorbed during a close already under way, and for a fresh request whose
    // shrink runs on; the window then stays.
    if (!HandleCloseRequest(this, [this] { closeSteps(); })) {
        event->ignore();
        return;
    }
    closeFinished();
    event->accept();
    // Called by class name, so any override of done is bypassed. It sets the Rejected result that
    // ends a running exec().
    QDialog::done(QDialog::Rejected);
}

// Esc and the dialog's own close paths take the same road as the close box.
void SecondaryWindow::reject()
{
    close();
}

void SecondaryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // After the base show. A window shown again moves to the newest place in the open list.
    RegisterOpenWindow(this);
}

void SecondaryWindow::paintEvent(QPaintEvent *event)
{
    paintCanvas(this, event);
}
