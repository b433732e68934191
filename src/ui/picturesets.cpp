#include "ui/picturesets.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>

#include "model/cardmodel.h"

#include <future>

namespace {
std::future<QHash<QString, QImage>> &PreloadedWhiteFaces()
{
    static std::future<QHash<QString, QImage>> faces;
    return faces;
}
} // namespace

void PreloadCardPictures()
{
    PreloadedWhiteFaces() = std::async(std::launch::async, [] {
        QHash<QString, QImage> faces;
        for (CardId card : AllCards())
            faces.insert(CardCode(card), QImage(QStringLiteral(":/cards/white/") + CardCode(card) + QStringLiteral(".png")));
        return faces;
    });
}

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
    if (set != 0 && PreloadedWhiteFaces().valid() && !(qApp && qApp->devicePixelRatio() > 1.0)) {
        const QHash<QString, QImage> faces = PreloadedWhiteFaces().get();
        for (auto face = faces.begin(); face != faces.end(); ++face)
            pictures.insert(face.key(), QPixmap::fromImage(face.value()));
    }
    auto it = pictures.constFind(code);
    if (it == pictures.constEnd()) {
        const QString folder = set == 0 ? QStringLiteral(":/cards/grey/") : QStringLiteral(":/cards/white/");
        it = pictures.insert(code, BuiltInPicture(folder + code));
    }
    return *it;
}
