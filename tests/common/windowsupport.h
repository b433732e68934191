#pragma once

#include <QApplication>
#include <QWidget>

#include <algorithm>

// Whether a window of the kind is loaded and not yet unloaded.
template <typename Window> bool IsOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget *window) {
        const auto *open = qobject_cast<Window *>(window);
        return open && open->isOpen();
    });
}
