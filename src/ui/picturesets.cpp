#include "ui/picturesets.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>

#include "model/cardmodel.h"
#include "model/settingstable.h"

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
            faces.insert(CardCode(card),
                         QImage(QStringLiteral(":/cards/white/") + CardCode(card) + QStringLiteral(".png")));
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
    // Grey faces (set 0) or white ones, each in two or four suit colours.
    const bool fourColours = Settings().FourColour == 1;
    static QHash<QString, QPixmap> cache[4];
    QHash<QString, QPixmap> &pictures = cache[(set == 0 ? 0 : 1) + (fourColours ? 2 : 0)];
    if (set != 0 && !fourColours && PreloadedWhiteFaces().valid() && !(qApp && qApp->devicePixelRatio() > 1.0)) {
        const QHash<QString, QImage> faces = PreloadedWhiteFaces().get();
        for (auto face = faces.begin(); face != faces.end(); ++face)
            pictures.insert(face.key(), QPixmap::fromImage(face.value()));
    }
    auto it = pictures.constFind(code);
    if (it == pictures.constEnd()) {
        const QString folder = set == 0 ? QStringLiteral(":/cards/grey") : QStringLiteral(":/cards/white");
        QPixmap picture;
        if (fourColours)
            picture = BuiltInPicture(folder + QStringLiteral("4/") + code);
        if (picture.isNull())
            picture = BuiltInPicture(folder + QLatin1Char('/') + code);
        it = pictures.insert(code, picture);
    }
    return *it;
}
