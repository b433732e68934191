/*
 * Converts packed colour settings into Qt colours and paints the main window's background, in the
 * style the settings name, onto the window's retained canvas. PaintBackground reads the settings,
 * maps the style number through BackgroundStyleFromNumber and hands off to a solid back colour,
 * the strokes of PaintHGradient or the tiles of PaintTiles. Windows that are not a RetainedCanvas
 * are left untouched. Texture images are decoded once per number and kept in a static cache, which
 * the options dialog's preview also reads through TextureImage.
 */
#include "ui/pictures/background.h"
#include "ui/common/retainedcanvas.h"

#include "model/settings/settingstable.h"
#include "platform/desktop/screens.h"
#include "ui/pictures/picturesets.h"

#include <QHash>
#include <QPainter>
#include <QWidget>

#include <cmath>

QRgb PackedToRgb(int packed)
{
    // For example, 1056832 = 65536 × 16 + 256 × 32 + 64 unpacks to red 64, green 32 and blue 16.
    const int blue = packed / 65536;
    const int green = (packed - 65536 * blue) / 256;
    const int red = packed - 65536 * blue - 256 * green;
    return qRgb(red, green, blue);
}

int RgbToPacked(QRgb rgb)
{
    return qRed(rgb) + 256 * qGreen(rgb) + 65536 * qBlue(rgb);
}

std::array<QRgb, 256> GradientStrokeColors(int startColour, int endColour)
{
    const QRgb start = PackedToRgb(startColour);
    const QRgb end = PackedToRgb(endColour);
    // Each stroke steps by 1/255 of the difference, so stroke 0 is the start colour and stroke 255
    // is the end colour. For example, a red channel from 255 to 0 drops by exactly 1 per stroke.
    const double step[3] = {(qRed(start) - qRed(end)) / 255.0, (qGreen(start) - qGreen(end)) / 255.0,
                            (qBlue(start) - qBlue(end)) / 255.0};
    double current[3] = {double(qRed(start)), double(qGreen(start)), double(qBlue(start))};
    std::array<QRgb, 256> strokes{};
    for (int i = 0; i < 256; ++i) {
        // The clamp keeps rounded channel values inside 0 to 255.
        const auto channel = [&](int c) { return std::clamp(int(std::lround(current[c])), 0, 255); };
        strokes[i] = qRgb(channel(0), channel(1), channel(2));
        for (double &c : current)
            c -= step[&c - current];
    }
    return strokes;
}

void PaintHGradient(QWidget *window, int startColour, int endColour)
{
    auto *canvas = dynamic_cast<RetainedCanvas *>(window);
    if (!canvas || window->isMinimized())
        return;
    canvas->setBackColor(window, QColor(PackedToRgb(endColour)));
    const std::array<QRgb, 256> strokes = GradientStrokeColors(startColour, endColour);
    QPainter painter(&canvas->image(window));
    const double width = window->width();
    const double height = window->height();
    for (int i = 0; i < 256; ++i) {
        // Strokes are 5 pixels wide with flat caps, at x = i × width / 255, so the first lies on
        // the left edge and the last on the right. A window 1275 pixels wide places them exactly 5
        // pixels apart.
        painter.setPen(QPen(QColor(strokes[i]), 5, Qt::SolidLine, Qt::FlatCap));
        const double x = i * width / 255.0;
        painter.drawLine(QPointF(x, 0), QPointF(x, height));
    }
    window->update();
}

QSize TileGrid(QSize outerPixels, QSize tilePixels)
{
    // A zero or negative tile size gives an empty grid, so nothing is drawn.
    if (tilePixels.width() <= 0 || tilePixels.height() <= 0)
        return {};
    // For example, an outer size of 300 × 200 with 64-pixel tiles gives 300/64 + 2 = 6 columns and
    // 200/64 + 2 = 5 rows.
    return QSize(outerPixels.width() / tilePixels.width() + 2, outerPixels.height() / tilePixels.height() + 2);
}

QImage TextureImage(int number)
{
    // Decoding is the slow part of a repaint; the pictures themselves never change.
    static QHash<int, QImage> decoded;
    auto it = decoded.constFind(number);
    if (it == decoded.constEnd())
        it = decoded.insert(number, BuiltInImage(QStringLiteral(":/textures/%1").arg(number)));
    return *it;
}

namespace {

void PaintTiles(QWidget *window, RetainedCanvas *canvas)
{
    const SettingValues &s = Settings();
    const QImage texture = TextureImage(s.BackImage);
    // A texture that fails to load, or a scale of 0 or below, leaves the canvas as it is.
    if (texture.isNull() || s.BackImageScale <= 0)
        return;
    const double tileWidthTwips = std::round(TwipsPerPixelX()) * s.BackImageScale;
    const double tileHeightTwips = TwipsPerPixelY() * s.BackImageScale;
    // The height comes out as exactly BackImageScale pixels. The width matches the one
    // SizeTilePreview shows in the options dialog.
    const QSizeF tile(tileWidthTwips / TwipsPerPixelX(), tileHeightTwips / TwipsPerPixelY());

    QImage &image = canvas->image(window);
    // The canvas image may be high-DPI, so the pattern is scaled to device pixels and then tagged
    // with the same ratio.
    const qreal ratio = image.devicePixelRatio();
    // One tile, stretched and mirrored top to bottom; the grid of tiles starts at the
    // window's top-left corner and runs past its right and bottom edges.
    const QSize tileDevice = (tile * ratio).toSize().expandedTo(QSize(1, 1));
    // Tiles need not be square: the twips-per-pixel factor is rounded for the width only.
    const QSize grid = TileGrid(window->frameGeometry().size(), tile.toSize().expandedTo(QSize(1, 1)));
    QPainter painter(&image);
    // Scales the texture once into a pattern only when a tile fits in the image; otherwise it
    // takes the per-tile drawing path below.
    if (tileDevice.width() <= image.width() && tileDevice.height() <= image.height()) {
        QPixmap pattern = QPixmap::fromImage(
            texture.scaled(tileDevice, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).mirrored(false, true));
        pattern.setDevicePixelRatio(ratio);
        // Covers the whole grid from the top-left corner, so the last row and column run past the
        // window's edges.
        painter.drawTiledPixmap(QRectF(0, 0, grid.width() * tile.width(), grid.height() * tile.height()), pattern);
    } else {
        // A tile larger than the window: stretch while drawing, so only what shows is computed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage mirrored = texture.mirrored(false, true);
        for (int y = 0; y < grid.height(); ++y)
            for (int x = 0; x < grid.width(); ++x)
                painter.drawImage(QRectF(QPointF(x * tile.width(), y * tile.height()), tile), mirrored);
    }
    window->update();
}

} // namespace

std::optional<BackgroundStyle> BackgroundStyleFromNumber(int number)
{
    switch (number) {
    case 0:
        return BackgroundStyle::Solid;
    case 1:
        return BackgroundStyle::Gradient;
    case 2:
        return BackgroundStyle::Texture;
    default:
        return std::nullopt;
    }
}

void PaintBackground(QWidget *window)
{
    auto *canvas = dynamic_cast<RetainedCanvas *>(window);
    const SettingValues &s = Settings();
    const std::optional<BackgroundStyle> style = BackgroundStyleFromNumber(s.backgroundStyle);
    // Without a canvas or a known style, the background is left as it was.
    if (!canvas || !style)
        return;
    switch (*style) {
    case BackgroundStyle::Solid:
        canvas->setBackColor(window, QColor(PackedToRgb(s.SolidBackColor)));
        break;
    case BackgroundStyle::Gradient:
        PaintHGradient(window, s.GradientStart, s.GradientEnd);
        break;
    case BackgroundStyle::Texture:
        PaintTiles(window, canvas);
        break;
    }
}
