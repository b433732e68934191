#pragma once

#include <functional>

class QObject;
class QWidget;

// Runs work once the window has been drawn for the first time, so that what the
// first frame does not need (the tray icon, large icons, sound output) does not
// hold it up. A window left unexposed gets it after a second. The work is dropped
// if context goes first.
void WhenFirstDrawn(QWidget *window, QObject *context, std::function<void()> work);
