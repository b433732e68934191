#pragma once

#include <QLoggingCategory>

// What went wrong where a user may need to find out why: a settings store that
// cannot be written, a sound that cannot play, a data file that cannot be read.
// Only warnings show by default; QT_LOGGING_RULES="orvane.*.debug=true" shows all.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcSound)
Q_DECLARE_LOGGING_CATEGORY(lcData)
// Where the start-up spends its time: off by default, QT_LOGGING_RULES="orvane.startup.debug=true" shows it.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Where a close spends its time, from the request to the program's end: off by
// default, QT_LOGGING_RULES="orvane.close.debug=true" shows it.
Q_DECLARE_LOGGING_CATEGORY(lcClose)

// Logs a step of the start-up with the milliseconds since the first step.
void TraceStartup(const char *step);
// Logs a step of a close with the milliseconds since the close was requested
// (TraceCloseRequest starts the clock).
void TraceCloseRequest(const char *how);
void TraceClose(const char *step);

// Commands from outside the strip: a second start handing over its command line,
// an end by signal, global keys (one another program holds), QT_LOGGING_RULES="orvane.outside.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcOutside)

// The table watcher: its capture, the faces it learns and why it did not enter a card,
// QT_LOGGING_RULES="orvane.watch.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcWatch)
