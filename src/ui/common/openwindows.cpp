/*
 * Keeps the program's windows in a function-local list of guarded pointers, in showing order.
 * Registering moves a window to the end, and closing walks the list newest first, skipping the
 * excepted window.
 */
#include "ui/common/openwindows.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {
QList<QPointer<QWidget>> &Opened()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}
} // namespace

void RegisterOpenWindow(QWidget *window)
{
    Opened().removeAll(nullptr);
    Opened().removeAll(window);
    Opened().append(window);
}

void CloseOtherWindows(QWidget *except)
{
    // Iterates a copy, so closing a window cannot disturb this loop.
    const QList<QPointer<QWidget>> windows = Opened();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget *window = *it;
        if (window && window != except)
            window->close();
    }
    Opened().removeAll(nullptr);
}
