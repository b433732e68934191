#include "model/diagnostics.h"

Q_LOGGING_CATEGORY(lcSettings, "orvane.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSound, "orvane.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "orvane.data", QtWarningMsg)
