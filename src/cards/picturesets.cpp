#include "cards/picturesets.h"

#include <QGuiApplication>
#include <QHash>

QPixmap BuiltInPicture(const QString &basePath)
{
    // Cards are stretched to whatever cell they get; the 2x source keeps them
    // sharp on dense screens, and costs nothing elsewhere.
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        QPixmap dense(basePath + QStringLiteral("@2x.png"));
        if (!dense.isNull())
            return dense;
    }
    return QPixmap(basePath + QStringLiteral(".png"));
}

QPixmap CardPicture(int set, const QString &code)
{
    static QHash<QString, QPixmap> cache[2];
    QHash<QString, QPixmap> &pictures = cache[set == 0 ? 0 : 1];
    auto it = pictures.constFind(code);
    if (it == pictures.constEnd()) {
        const QString folder = set == 0 ? QStringLiteral(":/cards/grey/") : QStringLiteral(":/cards/white/");
        it = pictures.insert(code, BuiltInPicture(folder + code));
    }
    return *it;
}
