#include "model/watch/tablevision.h"
#include "model/base/diagnostics.h"
#include "model/base/programpaths.h"

#include <QPluginLoader>

// Loaded once per process, when watching first starts; one that cannot be is said once.
TableVisionModule *LoadTableVision()
{
    static TableVisionModule *module = []() -> TableVisionModule * {
        QString why;
        for (const QString &candidate : ModuleCandidates(QStringLiteral(ORVANE_VISION_MODULE))) {
            QPluginLoader loader(candidate);
            if (auto *found = qobject_cast<TableVisionModule *>(loader.instance()))
                return found;
            why = loader.errorString();
        }
        qCWarning(lcWatch).noquote() << "The vision module" << ORVANE_VISION_MODULE << "cannot be loaded:" << why;
        return nullptr;
    }();
    return module;
}
