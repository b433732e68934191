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

// Logs a step of the start-up with the milliseconds since the first step.
void TraceStartup(const char *step);
