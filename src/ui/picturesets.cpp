#include "ui/picturesets.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>

#include "model/cardmodel.h"
#include "model/settingstable.h"

namespace {
// The built-in pictures are all PNG files. Read as such, without guessing: a guess
// loads every image plugin (SVG, JPEG, GIF, ICO) on the first read.
QImage ReadPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
} // namespace

QImage BuiltInImage(const QString &basePath)
{
    // Faces are scaled to whatever cell they get; the 2x source keeps them
    // sharp on dense screens, and costs nothing elsewhere. The reader takes the
    // device pixel ratio from the "@2x" in the name.
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        QImage dense = ReadPng(basePath + QStringLiteral("@2x.png"));
        if (!dense.isNull())
            return dense;
    }
    return ReadPng(basePath + QStringLiteral(".png"));
}

QPixmap BuiltInPicture(const QString &basePath)
{
    return QPixmap::fromImage(BuiltInImage(basePath));
}

QIcon ProgramIcon(std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(BuiltInPicture(QStringLiteral(":/icons/hicolor/%1x%1/apps/" ORVANE_APP_ID).arg(size)));
    return icon;
}

QPixmap CardPicture(int set, const QString &code)
{
    // Grey faces (set 0) or white ones, each in two or four suit colours.
    const bool fourColours = Settings().FourColour == 1;
    static QHash<QString, QPixmap> cache[4];
    QHash<QString, QPixmap> &pictures = cache[(set == 0 ? 0 : 1) + (fourColours ? 2 : 0)];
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
