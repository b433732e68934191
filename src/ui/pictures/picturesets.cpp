#include "ui/pictures/picturesets.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>

#include <algorithm>

#include "model/cards/cardmodel.h"
#include "model/settings/settingstable.h"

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
    // Grey faces (set 0) or white ones, each in two or four suit colours, French or German-suited.
    const bool fourColours = Settings().FourColour == 1;
    const bool german = ShownFaces() == FaceSet::German;
    static QHash<QString, QPixmap> cache[8];
    QHash<QString, QPixmap> &pictures = cache[(set == 0 ? 0 : 1) + (fourColours ? 2 : 0) + (german ? 4 : 0)];
    auto it = pictures.constFind(code);
    if (it == pictures.constEnd()) {
        const QString colour = set == 0 ? QStringLiteral("grey") : QStringLiteral("white");
        QStringList folders;
        // A face the German set lacks (below the seven, the jokers) is the French one.
        if (german && fourColours)
            folders << QStringLiteral(":/cards/german-") + colour + QLatin1Char('4');
        if (german)
            folders << QStringLiteral(":/cards/german-") + colour;
        if (fourColours)
            folders << QStringLiteral(":/cards/") + colour + QLatin1Char('4');
        folders << QStringLiteral(":/cards/") + colour;
        QPixmap picture;
        for (const QString &folder : std::as_const(folders)) {
            picture = BuiltInPicture(folder + QLatin1Char('/') + code);
            if (!picture.isNull())
                break;
        }
        it = pictures.insert(code, picture);
    }
    return *it;
}

QString WithSuitPictures(const QString &text, int height)
{
    QString rich = text.toHtmlEscaped();
    if (ShownFaces() != FaceSet::German)
        return rich;
    // In the order of the French signs they stand for: spades, hearts, diamonds, clubs.
    static const char *const names[4] = {"german-leaves", "german-hearts", "german-bells", "german-acorns"};
    const QString signs = QStringLiteral("♠♥♦♣");
    for (int i = 0; i < 4; ++i)
        rich.replace(signs[i], QStringLiteral("<img src=\":/suits/%1.png\" width=\"%2\" height=\"%2\" "
                                              "style=\"vertical-align: middle\">")
                                   .arg(QLatin1String(names[i]))
                                   .arg(std::max(height, 6)));
    return rich;
}

bool ShowsSuitPictures(const QString &text)
{
    if (ShownFaces() != FaceSet::German)
        return false;
    const QString signs = QStringLiteral("♠♥♦♣");
    return std::any_of(signs.begin(), signs.end(), [&text](QChar sign) { return text.contains(sign); });
}
