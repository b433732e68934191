#include "ui/picturesets.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QResource>

#include <png.h>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "model/cardmodel.h"
#include "model/settingstable.h"

#include <future>

namespace {
// The built-in pictures are all PNG files. Read as such, without guessing: a guess
// loads every image plugin (SVG, JPEG, GIF, ICO) on the first read.
QImage ReadPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// A built-in PNG decoded with libpng itself. Qt's image reader cannot serve here:
// it looks up its plugins in the application's library paths, which may not be
// read while QApplication is being built, and that is when the faces decode.
QImage DecodePngResource(const QString &path)
{
    const QByteArray data = QResource(path).uncompressedData();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.constData(), size_t(data.size()))) {
        png_image_free(&png);
        return {};
    }
    // Byte order B, G, R, A is QImage's ARGB32 on a little-endian machine.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (image.isNull() || !png_image_finish_read(&png, nullptr, image.bits(), image.bytesPerLine(), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}

std::future<QHash<QString, QImage>> &PreloadedWhiteFaces()
{
    static std::future<QHash<QString, QImage>> faces;
    return faces;
}
} // namespace

void PreloadCardPictures()
{
    PreloadedWhiteFaces() = std::async(std::launch::async, [] {
#ifdef Q_OS_LINUX
        // Behind the main thread, the X server and the window manager, which the
        // window's start waits on; the faces are needed only for its first frame.
        setpriority(PRIO_PROCESS, gettid(), 10);
#endif
        QHash<QString, QImage> faces;
        for (CardId card : AllCards()) {
            // Converted here to the format a pixmap keeps, so that making the
            // pixmap on the main thread copies nothing. A face that does not
            // decode is left to the main thread's reader.
            const QImage face =
                DecodePngResource(QStringLiteral(":/cards/white/") + CardCode(card) + QStringLiteral(".png"));
            if (!face.isNull())
                faces.insert(CardCode(card), face.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        return faces;
    });
}

QImage BuiltInImage(const QString &basePath)
{
    // Cards are stretched to whatever cell they get; the 2x source keeps them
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
    if (set != 0 && !fourColours && PreloadedWhiteFaces().valid() && !(qApp && qApp->devicePixelRatio() > 1.0)) {
        QHash<QString, QImage> faces = PreloadedWhiteFaces().get();
        for (auto face = faces.begin(); face != faces.end(); ++face)
            pictures.insert(face.key(), QPixmap::fromImage(std::move(face.value())));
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
