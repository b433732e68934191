#include "model/diagnostics.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcSettings, "orvane.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSound, "orvane.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "orvane.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStartup, "orvane.startup", QtWarningMsg)

void TraceStartup(const char *step)
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    qCDebug(lcStartup, "%7.1f ms  %s", double(clock.nsecsElapsed()) / 1e6, step);
}
