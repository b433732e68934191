#include "model/base/diagnostics.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcSettings, "orvane.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSound, "orvane.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "orvane.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStartup, "orvane.startup", QtWarningMsg)
Q_LOGGING_CATEGORY(lcClose, "orvane.close", QtWarningMsg)
Q_LOGGING_CATEGORY(lcOutside, "orvane.outside", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWatch, "orvane.watch", QtWarningMsg)

namespace {
QElapsedTimer &CloseClock()
{
    static QElapsedTimer clock;
    return clock;
}
} // namespace

void TraceStartup(const char *step)
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    qCDebug(lcStartup, "%7.1f ms  %s", double(clock.nsecsElapsed()) / 1e6, step);
}

void TraceCloseRequest(const char *how)
{
    if (!lcClose().isDebugEnabled())
        return;
    CloseClock().start();
    TraceClose(how);
}

void TraceClose(const char *step)
{
    if (!lcClose().isDebugEnabled())
        return;
    const QElapsedTimer &clock = CloseClock();
    qCDebug(lcClose, "%7.1f ms  %s", clock.isValid() ? double(clock.nsecsElapsed()) / 1e6 : 0.0, step);
}
