// render-deck: draws card faces from SVG decks to PNG with Qt's SVG renderer,
// the renderer the test table and KDE's games use.
//
//   render-deck --width N --out DIR DECK.svgz   GNOME (spade_1) or KDE (1_spade) ids
//   render-deck --width N --out DIR --files     "CODE FILE.svg" lines on stdin
//
// Writes DIR/CODE.png (QS, 10H, ...) and DIR/back.png where the deck has a back.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

// Rank codes, indexed by r = 0..12 in the same order rankWord uses, so kRanks[r] and rankWord(r)
// name the same card; for example r = 9 gives "10" both here and from rankWord.
const char *const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
// kSuits and kSuitWords share the suit index s; for example s = 1 pairs the output code "H" with
// the element word "heart".
const char *const kSuits[] = {"S", "H", "D", "C"};
const char *const kSuitWords[] = {"spade", "heart", "diamond", "club"};

// Maps a rank index to its word in the SVG element ids. The ace is "1", indices 10 to 12 are the
// court words, and other pip ranks are index + 1, so r = 4 gives "5".
QString rankWord(int r)
{
    switch (r) {
    case 0:
        return QStringLiteral("1");
    case 10:
        return QStringLiteral("jack");
    case 11:
        return QStringLiteral("queen");
    case 12:
        return QStringLiteral("king");
    default:
        return QString::number(r + 1);
    }
}

// Rasterises one element, or the whole document when id is empty, at a fixed pixel width. The
// height follows the aspect ratio of bounds: for example 167.5 by 243.6 at width 400 gives
// qRound(581.7) = 582 rows.
QImage draw(QSvgRenderer &svg, const QString &id, QSizeF bounds, int width)
{
    const QSize size(width, qRound(width * bounds.height() / bounds.width()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Whatever the SVG leaves unpainted stays transparent in the written PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (id.isEmpty())
        svg.render(&painter, QRectF(QPointF(0, 0), size));
    else
        svg.render(&painter, id, QRectF(QPointF(0, 0), size));
    // Ending the painter finishes drawing into the image before the conversion copies it.
    painter.end();
    // The painting format is premultiplied; converting gives straight alpha values for the PNG
    // writer.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Returns whether the write succeeded and reports failures on stderr. Callers count only
// successful writes.
bool save(const QImage &image, const QString &path)
{
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// Returns 3 when the deck cannot be loaded or has neither naming scheme. It returns 4 when fewer
// than 52 faces were written, and 0 otherwise.
int renderDeck(const QString &deck, int width, const QString &out)
{
    QSvgRenderer svg;
    if (!svg.load(deck)) {
        std::fprintf(stderr, "%s: not a readable SVG file\n", qPrintable(deck));
        return 3;
    }
    // Only the spade ace is probed, and it fixes the order for every card. "spade_1" selects
    // suit_rank ids and "1_spade" selects rank_suit ids.
    bool suitFirst;
    if (svg.elementExists(QStringLiteral("spade_1")))
        suitFirst = true;
    else if (svg.elementExists(QStringLiteral("1_spade")))
        suitFirst = false;
    else {
        std::fprintf(stderr, "%s: no spade_1 or 1_spade element\n", qPrintable(deck));
        return 3;
    }
    int ok = 0;
    for (int s = 0; s < 4; ++s) {
        for (int r = 0; r < 13; ++r) {
            const QString word = QString::fromLatin1(kSuitWords[s]);
            // For example s = 2, r = 11 gives "diamond_queen" in suit-first decks and
            // "queen_diamond" otherwise.
            const QString id = suitFirst ? word + '_' + rankWord(r) : rankWord(r) + '_' + word;
            // A missing face is reported and skipped. It still counts against the 52, so the exit
            // code becomes 4.
            if (!svg.elementExists(id)) {
                std::fprintf(stderr, "%s: no %s\n", qPrintable(deck), qPrintable(id));
                continue;
            }
            const QSizeF bounds = svg.boundsOnElement(id).size();
            // Zero-size elements are skipped silently, which also keeps draw from dividing by a
            // zero width.
            if (bounds.width() <= 0 || bounds.height() <= 0)
                continue;
            const QString code = QString::fromLatin1(kRanks[r]) + QString::fromLatin1(kSuits[s]);
            if (save(draw(svg, id, bounds, width), out + '/' + code + ".png"))
                ++ok;
        }
    }
    const QString back = QStringLiteral("back");
    // The back is optional, and its write result does not affect the face count or the exit code.
    if (svg.elementExists(back) && svg.boundsOnElement(back).width() > 0)
        save(draw(svg, back, svg.boundsOnElement(back).size(), width), out + "/back.png");
    std::printf("%d faces\n", ok);
    return ok == 52 ? 0 : 4;
}

// Splits each line at its first space, so file names may contain spaces; lines without a space are
// ignored. Exits 0 if at least one face was written, else 4.
int renderFiles(int width, const QString &out)
{
    QTextStream in(stdin);
    int ok = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        const QString code = line.left(space);
        const QString file = line.mid(space + 1);
        QSvgRenderer svg;
        // The viewBox size sets the image height in draw, so an empty one is rejected along with
        // unreadable files.
        if (!svg.load(file) || svg.viewBoxF().isEmpty()) {
            std::fprintf(stderr, "%s: not a readable SVG file\n", qPrintable(file));
            continue;
        }
        if (save(draw(svg, QString(), svg.viewBoxF().size(), width), out + '/' + code + ".png"))
            ++ok;
    }
    std::printf("%d faces\n", ok);
    return ok > 0 ? 0 : 4;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed so rendering runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    int width = 400;
    QString out, deck;
    bool files = false;
    // --width and --out consume the following argument. Any other argument becomes the deck, with
    // the last one winning. A non-numeric width parses as 0 and fails the width < 8 check.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--width" && i + 1 < args.size())
            width = args[++i].toInt();
        else if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--files")
            files = true;
        else
            deck = args[i];
    }
    if (out.isEmpty() || width < 8 || (!files && deck.isEmpty())) {
        std::fprintf(stderr, "usage: render-deck --width N --out DIR (DECK.svgz | --files)\n");
        return 2;
    }
    // A failure to create the directory is not checked here; it shows up as per-file write errors.
    QDir().mkpath(out);
    return files ? renderFiles(width, out) : renderDeck(deck, width, out);
}
