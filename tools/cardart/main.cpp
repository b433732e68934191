// gen-cardart OUTDIR: draws the Tallyboard artwork and writes it under OUTDIR.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter &)>;

const QColor kRed(0xd0, 0x10, 0x10);
const QColor kBlack(0x10, 0x10, 0x10);
const QColor kInk(0x22, 0x22, 0x22);
const QColor kSkin(0xf6, 0xd3, 0xa8);
const QColor kGold(0xf2, 0xc2, 0x1b);
const QColor kPurple(0x7a, 0x2a, 0xa8);
const QColor kLilac(0xb8, 0x82, 0xe0);

QString outDir;
bool failed = false;

// Creates the parent directory first, so callers can pass paths like cards/white/2S.png without
// making folders. A failed write is reported and sets the sticky failure flag, but generation
// carries on with the remaining files.
void save(const QImage &img, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!img.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        failed = true;
    }
}

// Both densities come from the same vector drawing so neither is a blurry resample.
void writePng(const QString &rel, int size, const Draw &draw)
{
    // Each picture is drawn twice: once at its nominal size and once at double size. The painter
    // is scaled, so draw code always works in the nominal units, for example 100x100 for cards.
    for (int scale : {1, 2}) {
        QImage img(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            draw(p);
        }
        QString path = outDir + '/' + rel;
        if (scale == 2)
            path.insert(path.size() - 4, "@2x");
        save(img, path);
    }
}

// Clockwise circle, so overlapping lobes add up under the nonzero fill rule.
void addCircle(QPainterPath &p, QPointF c, qreal r)
{
    // Starting at the arc's zero-degree point means no connecting line is drawn from wherever the
    // path's current position was.
    p.moveTo(c.x() + r, c.y());
    p.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, -360);
    p.closeSubpath();
}

// Flared stem in the unit box, shared by pip's spade and club. It starts at a point at (0.5, 0.62)
// and widens to a base from x 0.26 to 0.74 along the bottom edge.
void addStem(QPainterPath &p)
{
    p.moveTo(0.5, 0.62);
    p.cubicTo(0.52, 0.84, 0.60, 0.94, 0.74, 1.0);
    p.lineTo(0.26, 1.0);
    p.cubicTo(0.40, 0.94, 0.48, 0.84, 0.5, 0.62);
    p.closeSubpath();
}

// Pips are paths in a unit box rather than font glyphs, so they look identical everywhere.
enum class Suit { Spade, Heart, Diamond, Club };

QPainterPath pip(Suit s)
{
    QPainterPath p;
    // With winding fill, a stem overlapping the body and the club's overlapping circles merge into
    // one solid shape instead of leaving holes where they cross.
    p.setFillRule(Qt::WindingFill);
    switch (s) {
    case Suit::Heart:
        p.moveTo(0.5, 1.0);
        p.cubicTo(0.36, 0.80, 0.0, 0.62, 0.0, 0.29);
        p.cubicTo(0.0, 0.10, 0.13, 0.0, 0.27, 0.0);
        p.cubicTo(0.40, 0.0, 0.48, 0.09, 0.5, 0.19);
        p.cubicTo(0.52, 0.09, 0.60, 0.0, 0.73, 0.0);
        p.cubicTo(0.87, 0.0, 1.0, 0.10, 1.0, 0.29);
        p.cubicTo(1.0, 0.62, 0.64, 0.80, 0.5, 1.0);
        break;
    case Suit::Diamond:
        p.moveTo(0.5, 0.0);
        p.cubicTo(0.62, 0.19, 0.76, 0.36, 0.92, 0.5);
        p.cubicTo(0.76, 0.64, 0.62, 0.81, 0.5, 1.0);
        p.cubicTo(0.38, 0.81, 0.24, 0.64, 0.08, 0.5);
        p.cubicTo(0.24, 0.36, 0.38, 0.19, 0.5, 0.0);
        break;
    case Suit::Spade:
        p.moveTo(0.5, 0.0);
        p.cubicTo(0.64, 0.18, 1.0, 0.36, 1.0, 0.60);
        p.cubicTo(1.0, 0.78, 0.87, 0.86, 0.74, 0.86);
        p.cubicTo(0.63, 0.86, 0.55, 0.80, 0.5, 0.72);
        p.cubicTo(0.45, 0.80, 0.37, 0.86, 0.26, 0.86);
        p.cubicTo(0.13, 0.86, 0.0, 0.78, 0.0, 0.60);
        p.cubicTo(0.0, 0.36, 0.36, 0.18, 0.5, 0.0);
        p.closeSubpath();
        addStem(p);
        break;
    case Suit::Club:
        addCircle(p, {0.5, 0.24}, 0.235);
        addCircle(p, {0.235, 0.58}, 0.235);
        addCircle(p, {0.765, 0.58}, 0.235);
        addCircle(p, {0.5, 0.52}, 0.16);
        addStem(p);
        break;
    }
    // Heart and diamond end their last curve at their start point but never close it; this close
    // covers them. For spade and club it is harmless, because their subpaths are already closed.
    p.closeSubpath();
    return p;
}

// Maps unit-box coordinates into r: a point (u, v) becomes (r.x + u*w, r.y + v*h). For example,
// the heart tip (0.5, 1.0) in QRectF(46, 52, 58, 54) lands at (75, 106).
QPainterPath inBox(const QPainterPath &unit, const QRectF &r)
{
    QTransform t;
    t.translate(r.x(), r.y());
    t.scale(r.width(), r.height());
    return t.map(unit);
}

QPainterPath pipIn(Suit s, const QRectF &r)
{
    return inBox(pip(s), r);
}

bool isRed(Suit s)
{
    return s == Suit::Heart || s == Suit::Diamond;
}

// Glyphs are placed one by one with a tight gap so "10" can stay nearly as tall
// as the single-character ranks, then stretched to fill the box.
QPainterPath textIn(const QString &text, const QRectF &box, qreal minAspect = 0.62, qreal maxAspect = 1.0)
{
    // Glyph outlines are taken at a large point size. Only their shape matters, because the final
    // transform rescales everything to the box.
    QFont f("DejaVu Sans", 100, QFont::Bold);
    f.setStretch(QFont::SemiCondensed);
    QPainterPath p;
    qreal x = 0;
    for (QChar c : text) {
        QPainterPath g;
        g.addText(0, 0, f, QString(c));
        const QRectF gb = g.boundingRect();
        // Each glyph is shifted so its own left ink edge sits at x. The next glyph then starts 7
        // font units past this one's right edge, whatever spacing the font itself would give.
        p.addPath(g.translated(x - gb.left(), 0));
        x += gb.width() + 7;
    }
    const QRectF b = p.boundingRect();
    // Height sets the vertical scale. The horizontal scale is capped at maxAspect times that, and
    // by the box width. If this forces the shape narrower than minAspect allows, the height is
    // shrunk instead. For a 60-wide, 72-tall path in a 40x80 box with aspects 0.62 and 1.6: sy =
    // 1.11, sx = min(1.78, 0.667) = 0.667, which is below 0.689, so sy becomes 1.075.
    qreal sy = box.height() / b.height();
    qreal sx = std::min(sy * maxAspect, box.width() / b.width());
    if (sx < sy * minAspect)
        sy = sx / minAspect;
    QTransform t;
    // Moves the path's centre to the origin, scales it, then moves it to the box centre. The
    // result is centred in both directions, even when one scale was limited.
    t.translate(box.center().x(), box.center().y());
    t.scale(sx, sy);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(p);
}

void face(QPainter &p, const QColor &bg)
{
    // A 2-unit pen centred on an edge at 1 and 99 puts the stroke's outer side exactly on 0 and
    // 100.
    p.setPen(QPen(kInk, 2));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(1, 1, 98, 98), 9, 9);
}

// Leaves pen and brush set on the painter afterwards. Later direct draw calls must set their own,
// as the small joker's smile does with NoBrush.
void fill(QPainter &p, const QPainterPath &path, const QColor &c, qreal outline = 0)
{
    p.setPen(outline > 0 ? QPen(kInk, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
    p.setBrush(c);
    p.drawPath(path);
}

// Card faces are read at about 29x22 pixels in the strip, so their signs are
// drawn for that size: broad shapes whose outlines differ where a small picture
// still shows them (a club's three round lobes and deep notches against a
// spade's sharp point and full shoulders), not the pips used elsewhere.
QPainterPath faceSign(Suit s)
{
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    // Flat-topped stem shared by the card-face spade and club. Its top runs from x 0.44 to 0.56 at
    // y 0.60, so it is wider where it meets the body than pip's pointed stem.
    auto stem = [&p] {
        p.moveTo(0.44, 0.60);
        p.lineTo(0.56, 0.60);
        p.cubicTo(0.57, 0.82, 0.64, 0.93, 0.80, 1.0);
        p.lineTo(0.20, 1.0);
        p.cubicTo(0.36, 0.93, 0.43, 0.82, 0.44, 0.60);
        p.closeSubpath();
    };
    switch (s) {
    case Suit::Heart:
        p.moveTo(0.5, 0.98);
        p.cubicTo(0.34, 0.78, 0.0, 0.60, 0.0, 0.30);
        p.cubicTo(0.0, 0.10, 0.12, 0.02, 0.26, 0.02);
        p.cubicTo(0.39, 0.02, 0.47, 0.10, 0.5, 0.20);
        p.cubicTo(0.53, 0.10, 0.61, 0.02, 0.74, 0.02);
        p.cubicTo(0.88, 0.02, 1.0, 0.10, 1.0, 0.30);
        p.cubicTo(1.0, 0.60, 0.66, 0.78, 0.5, 0.98);
        break;
    case Suit::Diamond:
        p.moveTo(0.5, 0.0);
        p.cubicTo(0.62, 0.18, 0.78, 0.36, 0.94, 0.5);
        p.cubicTo(0.78, 0.64, 0.62, 0.82, 0.5, 1.0);
        p.cubicTo(0.38, 0.82, 0.22, 0.64, 0.06, 0.5);
        p.cubicTo(0.22, 0.36, 0.38, 0.18, 0.5, 0.0);
        break;
    case Suit::Spade:
        // A long thin point and low shoulders: empty where a club has its top lobe.
        p.moveTo(0.5, 0.0);
        p.cubicTo(0.56, 0.18, 0.76, 0.32, 0.90, 0.44);
        p.cubicTo(1.03, 0.55, 1.04, 0.74, 0.90, 0.81);
        p.cubicTo(0.78, 0.87, 0.62, 0.84, 0.5, 0.72);
        p.cubicTo(0.38, 0.84, 0.22, 0.87, 0.10, 0.81);
        p.cubicTo(-0.04, 0.74, -0.03, 0.55, 0.10, 0.44);
        p.cubicTo(0.24, 0.32, 0.44, 0.18, 0.5, 0.0);
        p.closeSubpath();
        stem();
        break;
    case Suit::Club:
        // Three round lobes with deep notches between them; the top one high and full.
        addCircle(p, {0.5, 0.24}, 0.24);
        addCircle(p, {0.21, 0.65}, 0.21);
        addCircle(p, {0.79, 0.65}, 0.21);
        addCircle(p, {0.5, 0.60}, 0.13);
        stem();
        break;
    }
    p.closeSubpath();
    return p;
}

// The ten as a single glyph as wide as the other ranks: a bar and a ring set
// close, rather than two font digits squeezed side by side.
QPainterPath tenGlyph()
{
    QPainterPath p;
    // Odd-even fill makes the smaller inner ellipse cut a hole in the outer one, giving the zero
    // its ring. The bar, from x 0.11 to 0.33, stays clear of the ring, which starts at 0.40.
    p.setFillRule(Qt::OddEvenFill);
    // A "1" with a short flag, so the bar does not read as an "I".
    p.moveTo(0.0, 0.16);
    p.lineTo(0.15, 0.0);
    p.lineTo(0.33, 0.0);
    p.lineTo(0.33, 1.0);
    p.lineTo(0.11, 1.0);
    p.lineTo(0.11, 0.28);
    p.lineTo(0.0, 0.34);
    p.closeSubpath();
    p.addEllipse(QRectF(0.40, 0.0, 0.60, 1.0));
    p.addEllipse(QRectF(0.61, 0.17, 0.18, 0.66));
    return p;
}

// Colour per French suit, picked by card() for both the index and the sign.
struct Inks {
    QColor spade, heart, diamond, club;
    QColor of(Suit s) const
    {
        switch (s) {
        case Suit::Spade:
            return spade;
        case Suit::Heart:
            return heart;
        case Suit::Diamond:
            return diamond;
        case Suit::Club:
            return club;
        }
        // Reached only for a value outside the four enumerators.
        return spade;
    }
};

// Boxes in the 100x100 drawing, which the strip squeezes to about 29x22: the
// index is narrow and tall here so that it reads upright there, and the sign
// box is taller than wide so the sign comes out about square.
const QRectF kIndexBox(5, 10, 40, 80);
// Squeezed by about 0.29 across and 0.22 down, 47 by 74 becomes roughly 13.6 by 16.3 pixels.
const QRectF kSignBox(49, 13, 47, 74);

void card(QPainter &p, const QColor &bg, QChar rank, Suit suit, const Inks &inks)
{
    face(p, bg);
    const QColor ink = inks.of(suit);
    if (rank == 'T') {
        // The ten uses the drawn glyph, filled with no outline, straight into the full index box.
        // Other ranks go through the font path.
        fill(p, inBox(tenGlyph(), kIndexBox), ink);
    } else {
        // Even the bold face thins out when squeezed; an outline in the same ink thickens it.
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(ink);
        // The box is inset by 1.25 on each side, half the 2.5 pen, so the outline stays inside
        // kIndexBox. A maxAspect of 1.6 lets a narrow rank stretch wider than the font draws it.
        p.drawPath(textIn(QString(rank), kIndexBox.adjusted(1.25, 1.25, -1.25, -1.25), 0.62, 1.6));
    }
    QRectF signBox = kSignBox;
    if (suit == Suit::Diamond) // a diamond looks small in a square; let it run taller
        signBox.adjust(3, -4, -3, 4);
    fill(p, inBox(faceSign(suit), signBox), ink);
}

// German-suited faces: acorns, leaves, hearts and bells in their traditional
// colours, which tell the suits apart at strip size without the index's ink.
enum class GermanSuit { Acorns, Leaves, Hearts, Bells };

const QColor kLeafGreen(0x2e, 0x8b, 0x2a);
const QColor kLeafVein(0x12, 0x4a, 0x10);
const QColor kAcornCap(0x4a, 0x2c, 0x12);
const QColor kAcornNut(0xb0, 0x6a, 0x24);
const QColor kBellGold(0xf2, 0xbc, 0x10);

// Each sign fills the unit box; the stroke widths are in the card's 100x100 units.
void germanSign(QPainter &p, GermanSuit s, const QRectF &box)
{
    // Same unit-box mapping as inBox. Here it is kept as a transform so paths and single line
    // endpoints go through one mapping, while pen widths stay unmapped.
    QTransform t;
    t.translate(box.x(), box.y());
    t.scale(box.width(), box.height());
    const auto line = [&](QPointF a, QPointF b, const QColor &c, qreal w) {
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(t.map(a), t.map(b));
    };
    switch (s) {
    case GermanSuit::Hearts:
        // Reuses the card-face heart shape, always in kRed, whatever the index ink.
        fill(p, t.map(faceSign(Suit::Heart)), kRed, 1.2);
        break;
    case GermanSuit::Leaves: {
        // A broad leaf on a bent stem, point up: no lobes and no shoulders, unlike a spade.
        QPainterPath leaf;
        leaf.moveTo(0.5, 0.0);
        leaf.cubicTo(0.64, 0.12, 1.0, 0.28, 0.98, 0.56);
        leaf.cubicTo(0.96, 0.78, 0.70, 0.86, 0.5, 0.80);
        leaf.cubicTo(0.30, 0.86, 0.04, 0.78, 0.02, 0.56);
        leaf.cubicTo(0.0, 0.28, 0.36, 0.12, 0.5, 0.0);
        leaf.closeSubpath();
        QPainterPath stem;
        stem.moveTo(0.46, 0.74);
        stem.cubicTo(0.48, 0.86, 0.52, 0.94, 0.64, 1.0);
        stem.lineTo(0.54, 1.0);
        stem.cubicTo(0.44, 0.94, 0.41, 0.86, 0.40, 0.74);
        stem.closeSubpath();
        // Stem first: its top (from y 0.74) is hidden under the leaf, whose lower edge reaches
        // 0.80. The veins are drawn last so they sit on the green.
        fill(p, t.map(stem), kLeafVein);
        fill(p, t.map(leaf), kLeafGreen, 1.2);
        line({0.5, 0.10}, {0.5, 0.78}, kLeafVein, 2.2);
        // Two pairs of side veins. Each starts 0.08 below y on the midrib and slopes up to 0.02
        // above y at the edges.
        for (qreal y : {0.34, 0.56}) {
            line({0.5, y + 0.08}, {0.22, y - 0.02}, kLeafVein, 1.6);
            line({0.5, y + 0.08}, {0.78, y - 0.02}, kLeafVein, 1.6);
        }
        break;
    }
    case GermanSuit::Acorns: {
        // A long nut under a dark scaled cup on a short stalk: taller than a bell, round nowhere.
        QPainterPath nut;
        nut.moveTo(0.18, 0.40);
        nut.cubicTo(0.14, 0.74, 0.36, 0.94, 0.5, 1.0);
        nut.cubicTo(0.64, 0.94, 0.86, 0.74, 0.82, 0.40);
        nut.closeSubpath();
        // Nut first, then its highlight and the stalk. The cup, spanning y 0.10 to 0.48, covers
        // the nut's top at 0.40 and the stalk's bottom at 0.16.
        fill(p, t.map(nut), kAcornNut, 1.2);
        line({0.36, 0.56}, {0.38, 0.80}, QColor(0xe6, 0xb0, 0x6e), 2.2);
        QPainterPath stalk;
        stalk.addRect(QRectF(0.44, 0.0, 0.12, 0.16));
        fill(p, t.map(stalk), kAcornCap, 1.0);
        QPainterPath cup;
        cup.moveTo(0.06, 0.48);
        cup.cubicTo(0.04, 0.20, 0.28, 0.10, 0.5, 0.10);
        cup.cubicTo(0.72, 0.10, 0.96, 0.20, 0.94, 0.48);
        cup.cubicTo(0.66, 0.40, 0.34, 0.40, 0.06, 0.48);
        cup.closeSubpath();
        fill(p, t.map(cup), kAcornCap, 1.2);
        const QColor scale(0x8a, 0x5a, 0x2c);
        line({0.22, 0.34}, {0.40, 0.20}, scale, 1.4);
        line({0.40, 0.38}, {0.62, 0.18}, scale, 1.4);
        line({0.62, 0.38}, {0.80, 0.24}, scale, 1.4);
        break;
    }
    case GermanSuit::Bells: {
        // A round gold bell with a red band, its slit below and its loop on top.
        QPainterPath loop;
        loop.addEllipse(QRectF(0.38, 0.0, 0.24, 0.18));
        loop.addEllipse(QRectF(0.45, 0.05, 0.10, 0.08));
        // The inner ellipse sits inside the outer one, so odd-even fill leaves a ring.
        loop.setFillRule(Qt::OddEvenFill);
        fill(p, t.map(loop), kBellGold, 1.0);
        QPainterPath ball;
        ball.addEllipse(QRectF(0.04, 0.12, 0.92, 0.88));
        // The ball starts at y 0.12 and covers the lower part of the loop, which reaches 0.18.
        fill(p, t.map(ball), kBellGold, 1.2);
        // The clip keeps the full-width band inside the ball. Save and restore remove the clip
        // again before the slit and any later drawing.
        p.save();
        p.setClipPath(t.map(ball));
        QPainterPath band;
        band.addRect(QRectF(0.0, 0.42, 1.0, 0.16));
        fill(p, t.map(band), kRed, 1.0);
        p.restore();
        QPainterPath hole;
        addCircle(hole, {0.5, 0.74}, 0.07);
        fill(p, t.map(hole), kInk);
        // The slit runs from the hole's centre down to just above the ball's bottom at 1.0.
        line({0.5, 0.74}, {0.5, 0.97}, kInk, 2.4);
        break;
    }
    }
}

// Colour per German suit, used only for the index letter. germanSign keeps its fixed colours.
struct GermanInks {
    QColor acorns, leaves, hearts, bells;
    QColor of(GermanSuit s) const
    {
        switch (s) {
        case GermanSuit::Acorns:
            return acorns;
        case GermanSuit::Leaves:
            return leaves;
        case GermanSuit::Hearts:
            return hearts;
        case GermanSuit::Bells:
            return bells;
        }
        return acorns;
    }
};

// The German faces keep the French codes' file names (the Ober is "Q", the
// Unter "J") and their own index letters.
void germanCard(QPainter &p, const QColor &bg, QChar rank, GermanSuit suit, const GermanInks &inks)
{
    face(p, bg);
    const QColor ink = inks.of(suit);
    if (rank == 'T') {
        fill(p, inBox(tenGlyph(), kIndexBox), ink);
    } else {
        // The Ober and Unter files are named Q and J but show O and U. All other rank characters
        // are drawn as they stand.
        const QChar index = rank == 'Q' ? QChar('O') : rank == 'J' ? QChar('U') : rank;
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(ink);
        p.drawPath(textIn(QString(index), kIndexBox.adjusted(1.25, 1.25, -1.25, -1.25), 0.62, 1.6));
    }
    // The sign goes into kSignBox without the diamond adjustment that card() uses.
    germanSign(p, suit, kSignBox);
}

// Three-pointed cap with bells at the tips; s is the head radius.
void jesterCap(QPainter &p, QPointF c, qreal s, const QColor &cloth, const QColor &trim)
{
    // Offsets are in head-radius units around c. With c = (50, 44) and s = 25, the middle tip
    // at(0, -1.45) lands at (50, 7.75).
    auto at = [&](qreal x, qreal y) { return QPointF(c.x() + x * s, c.y() + y * s); };
    QPainterPath cap;
    cap.moveTo(at(-1.0, 0.55));
    cap.cubicTo(at(-1.1, 0.05), at(-1.4, -0.3), at(-1.65, -0.55));
    cap.cubicTo(at(-1.2, -0.55), at(-0.75, -0.35), at(-0.42, -0.05));
    cap.cubicTo(at(-0.45, -0.55), at(-0.30, -1.05), at(0.0, -1.45));
    cap.cubicTo(at(0.30, -1.05), at(0.45, -0.55), at(0.42, -0.05));
    cap.cubicTo(at(0.75, -0.35), at(1.2, -0.55), at(1.65, -0.55));
    cap.cubicTo(at(1.4, -0.3), at(1.1, 0.05), at(1.0, 0.55));
    cap.closeSubpath();
    // Outline widths scale with s, so the big and small jokers keep the same proportions.
    fill(p, cap, cloth, s * 0.09);

    QPainterPath band;
    band.moveTo(at(-1.02, 0.60));
    band.quadTo(at(0, 0.20), at(1.02, 0.60));
    band.lineTo(at(1.0, 0.36));
    band.quadTo(at(0, -0.05), at(-1.0, 0.36));
    band.closeSubpath();
    fill(p, band, trim, s * 0.07);

    // Bells go on last, centred on the same three tip points the cap outline passes through, so
    // they cover the tips.
    for (QPointF tip : {at(-1.65, -0.55), at(0.0, -1.45), at(1.65, -0.55)}) {
        QPainterPath bell;
        addCircle(bell, tip, s * 0.22);
        fill(p, bell, trim, s * 0.07);
    }
}

void bigJoker(QPainter &p, const QColor &bg)
{
    face(p, bg);
    p.save();
    QPainterPath clip;
    // Clips to a rect just inside the face's border, so the ruff, which runs to y 99, stays inside
    // the card outline.
    clip.addRoundedRect(QRectF(2, 2, 96, 96), 8, 8);
    p.setClipPath(clip);

    // Ruff collar peeks out under the chin.
    QPainterPath ruff;
    ruff.moveTo(20, 99);
    const int n = 8;
    // Zigzag of n + 1 = 9 points from x 20 to 80 in 7.5-unit steps. Even points sit at y 92 and
    // odd points at y 84. The path then closes down along y 99.
    for (int i = 0; i <= n; ++i) {
        const qreal x = 20 + 60.0 * i / n;
        ruff.lineTo(x, i % 2 ? 84 : 92);
    }
    ruff.lineTo(80, 99);
    ruff.closeSubpath();
    fill(p, ruff, kGold, 1.6);

    QPainterPath head;
    head.addEllipse(QPointF(50, 62), 25, 25);
    fill(p, head, kSkin, 2);

    QPainterPath cheeks;
    addCircle(cheeks, {36, 70}, 4.5);
    addCircle(cheeks, {64, 70}, 4.5);
    fill(p, cheeks, QColor(0xf2, 0x8c, 0x8c));

    QPainterPath eyes;
    eyes.addEllipse(QPointF(41, 60), 3.2, 4);
    eyes.addEllipse(QPointF(59, 60), 3.2, 4);
    fill(p, eyes, kBlack);

    QPainterPath mouth;
    mouth.moveTo(36, 71);
    mouth.cubicTo(40, 83, 60, 83, 64, 71);
    mouth.cubicTo(56, 75, 44, 75, 36, 71);
    fill(p, mouth, QColor(0x9a, 0x10, 0x10), 1.6);

    QPainterPath nose;
    addCircle(nose, {50, 67}, 4);
    fill(p, nose, kRed, 1.2);

    // The cap comes after the face, so its band and brim cover the top of the head. Restore then
    // drops the clip.
    jesterCap(p, QPointF(50, 44), 25, kRed, kGold);
    p.restore();
}

void smallJoker(QPainter &p, const QColor &bg)
{
    face(p, bg);
    const qreal lw = 1.8;
    // Each limb is stroked twice, first in ink lw wider on each side and then in purple. This
    // leaves an lw-wide outline without building an outline path.
    auto limb = [&](QPointF a, QPointF b, qreal w) {
        p.setPen(QPen(kInk, w + 2 * lw, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(kPurple, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    };
    // Legs and arms first so the tunic covers their joints.
    limb({44, 66}, {38, 86}, 7);
    limb({56, 66}, {62, 86}, 7);
    limb({40, 48}, {24, 36}, 6);
    limb({60, 48}, {76, 58}, 6);

    QPainterPath shoes;
    shoes.moveTo(40, 83);
    shoes.cubicTo(34, 84, 28, 90, 26, 85);
    shoes.cubicTo(28, 93, 38, 92, 42, 89);
    shoes.closeSubpath();
    shoes.moveTo(60, 83);
    shoes.cubicTo(66, 84, 72, 90, 74, 85);
    shoes.cubicTo(72, 93, 62, 92, 58, 89);
    shoes.closeSubpath();
    // Shoes and hands are drawn after the limbs, so they cover the rounded line ends at the feet
    // and wrists.
    fill(p, shoes, kPurple, lw);

    QPainterPath hands;
    addCircle(hands, {23, 35}, 4);
    addCircle(hands, {77, 59}, 4);
    fill(p, hands, kSkin, lw * 0.8);

    QPainterPath tunic;
    tunic.moveTo(40, 44);
    tunic.lineTo(60, 44);
    tunic.lineTo(66, 70);
    tunic.lineTo(34, 70);
    tunic.closeSubpath();
    fill(p, tunic, kPurple, lw);

    QPainterPath diamonds;
    for (qreal y : {50.0, 62.0}) {
        diamonds.moveTo(50, y - 5);
        diamonds.lineTo(54, y);
        diamonds.lineTo(50, y + 5);
        diamonds.lineTo(46, y);
        diamonds.closeSubpath();
    }
    fill(p, diamonds, kLilac);

    QPainterPath collar;
    collar.moveTo(36, 42);
    for (int i = 0; i <= 6; ++i)
        collar.lineTo(36 + 28.0 * i / 6, i % 2 ? 49 : 42);
    collar.closeSubpath();
    fill(p, collar, kGold, lw * 0.8);

    QPainterPath head;
    addCircle(head, {50, 33}, 10);
    fill(p, head, kSkin, lw);
    QPainterPath eyes;
    addCircle(eyes, {46.5, 33}, 1.6);
    addCircle(eyes, {53.5, 33}, 1.6);
    fill(p, eyes, kBlack);
    QPainterPath smile;
    smile.moveTo(45, 37);
    smile.quadTo(50, 41.5, 55, 37);
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);

    // Drawn last, overlapping the top of the head at centre (50, 33).
    jesterCap(p, QPointF(50, 25), 10.5, kPurple, kGold);
}

void menuPicture(QPainter &p, const QString &first, const QString &second)
{
    face(p, Qt::white);
    const QRectF top(8, 10, 84, 36), bottom(8, 54, 84, 36);
    // Each word is fitted on its own into an 84x36 half. The looser minimum aspect of 0.55 lets
    // longer words like "Karten" be squeezed more before their height shrinks.
    fill(p, textIn(first, top, 0.55), kBlack);
    fill(p, textIn(second, bottom, 0.55), kBlack);
}

void tipBulb(QPainter &p)
{
    // The 32x32 drawing begins with five short rays, drawn first so the glass covers nothing of
    // them.
    p.setPen(QPen(QColor(0xe0, 0xa8, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (auto [a, b] : {std::pair{QPointF(16, 1), QPointF(16, 3)},
                        {QPointF(4.5, 6), QPointF(6.3, 7.2)},
                        {QPointF(27.5, 6), QPointF(25.7, 7.2)},
                        {QPointF(2, 14), QPointF(4.2, 14)},
                        {QPointF(30, 14), QPointF(27.8, 14)}})
        p.drawLine(a, b);

    QPainterPath glass;
    glass.moveTo(12, 23);
    glass.cubicTo(12, 19, 7, 17, 7, 12.5);
    glass.cubicTo(7, 7.5, 11, 4.5, 16, 4.5);
    glass.cubicTo(21, 4.5, 25, 7.5, 25, 12.5);
    glass.cubicTo(25, 17, 20, 19, 20, 23);
    glass.closeSubpath();
    p.setPen(QPen(QColor(0x6b, 0x55, 0x00), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xff, 0xdc, 0x3c));
    p.drawPath(glass);

    p.setPen(QPen(QColor(255, 255, 255, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: this highlight starts at 100 degrees and sweeps
    // 70.
    p.drawArc(QRectF(10, 7.5, 12, 12), 100 * 16, 70 * 16);

    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.0));
    p.setBrush(QColor(0xa8, 0xa8, 0xa8));
    p.drawRoundedRect(QRectF(11.5, 22.5, 9, 6), 1.5, 1.5);
    // Two grooves across the screw base, then a darker cap below it at y 28.5.
    p.drawLine(QPointF(11.5, 24.5), QPointF(20.5, 24.5));
    p.drawLine(QPointF(11.5, 26.5), QPointF(20.5, 26.5));
    p.setBrush(QColor(0x55, 0x55, 0x55));
    p.drawRoundedRect(QRectF(14, 28.5, 4, 2.2), 1, 1);
}

QString svgPath(const QPainterPath &path)
{
    QString d;
    QTextStream s(&d);
    // Coordinates are written with five significant digits.
    s.setRealNumberPrecision(5);
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A QPainterPath has no close element. "Z" is therefore written before every move
            // except the first, and once at the end, closing each subpath. An empty path yields
            // just "Z".
            if (i)
                s << "Z";
            s << "M" << e.x << "," << e.y;
            break;
        case QPainterPath::LineToElement:
            s << "L" << e.x << "," << e.y;
            break;
        case QPainterPath::CurveToElement:
            // A curve is stored as one CurveTo element followed by two data elements: the second
            // control point and the end point. Together they form one SVG "C" with three
            // coordinate pairs.
            s << "C" << e.x << "," << e.y;
            break;
        case QPainterPath::CurveToDataElement:
            s << " " << e.x << "," << e.y;
            break;
        }
    }
    s << "Z";
    s.flush();
    return d;
}

// Program icon: a heart card fanned behind a spade card, with tally marks.
QByteArray iconSvg()
{
    // The pips are mapped into the icon's 256-unit space before conversion, so their path data
    // shares coordinates with the card rectangles and rotations.
    const QString heart = svgPath(pipIn(Suit::Heart, QRectF(46, 52, 58, 54)));
    const QString spade = svgPath(pipIn(Suit::Spade, QRectF(124, 66, 68, 72)));
    QString svg;
    QTextStream s(&svg);
    // Each card is a group rotated about its own point. The last path draws four vertical tally
    // strokes and one diagonal across them.
    s << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <g transform="rotate(-12 98 122)">
    <rect x="36" y="34" width="124" height="176" rx="16" fill="#ffffff" stroke="#262626" stroke-width="8"/>
    <path d=")svg"
      << heart << R"svg(" fill="#d01010"/>
  </g>
  <g transform="rotate(10 158 134)">
    <rect x="96" y="46" width="124" height="176" rx="16" fill="#ffffff" stroke="#262626" stroke-width="8"/>
    <path d=")svg"
      << spade << R"svg(" fill="#101010"/>
    <path d="M130,156V196M146,156V196M162,156V196M178,156V196M120,190L190,162"
          stroke="#2e7d32" stroke-width="9" stroke-linecap="round" fill="none"/>
  </g>
</svg>
)svg";
    s.flush();
    return svg.toUtf8();
}

void writeFile(const QString &rel, const QByteArray &data)
{
    const QString path = outDir + '/' + rel;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed open and a short write are handled the same way: reported, the failure flag set,
    // and generation continued.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        failed = true;
    }
}

void writeIcons()
{
    const QByteArray svg = iconSvg();
    writeFile("icons/orvane-tallyboard.svg", svg);
    writeFile("icons/hicolor/scalable/apps/org.orvane.Tallyboard.svg", svg);
    QSvgRenderer renderer(svg);
    // The same SVG is rendered at each listed size. The renderer fits the 256-unit viewBox to the
    // image, so every size comes from the vector source.
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        renderer.render(&p);
        // Ends painting before saving, so the image holds the finished render.
        p.end();
        // Both %2 markers take n, giving folders such as 48x48.
        save(img, QString("%1/icons/hicolor/%2x%2/apps/org.orvane.Tallyboard.png").arg(outDir).arg(n));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when none is set. This must happen before
    // QGuiApplication is built, so the generator can run without a display while still using fonts
    // and painting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit code 2 means a usage error. Later, 1 means at least one file could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-cardart OUTDIR\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);

    const struct {
        QChar letter;
        Suit suit;
    } suits[] = {{'S', Suit::Spade}, {'H', Suit::Heart}, {'D', Suit::Diamond}, {'C', Suit::Club}};
    // Indexed by spade, heart, diamond, club, the member order of Inks.
    const Inks twoColour{kBlack, kRed, kRed, kBlack};
    // Four-colour decks as card rooms offer them: clubs green, diamonds blue.
    const Inks fourColour{kBlack, kRed, QColor(0x10, 0x4c, 0xd0), QColor(0x0e, 0x84, 0x1e)};
    const QColor kMarked(0xc8, 0xc8, 0xc8);
    // Each set holds a reference to one of the two Inks objects above, which outlive the loop.
    const struct {
        const char *dir;
        QColor bg;
        const Inks &inks;
    } sets[] = {{"white", Qt::white, twoColour},
                {"grey", kMarked, twoColour},
                {"white4", Qt::white, fourColour},
                {"grey4", kMarked, fourColour}};

    for (const auto &set : sets) {
        const QString dir = QString("cards/%1/").arg(set.dir);
        // Thirteen ranks, each with four suits, in four sets: 208 cards, plus two jokers per set.
        // Every file is written at two densities. A ten is named with T, as in TS.png.
        for (QChar rank : QStringLiteral("23456789TJQKA"))
            for (const auto &s : suits)
                writePng(dir + rank + s.letter + ".png", 100,
                         [&](QPainter &p) { card(p, set.bg, rank, s.suit, set.inks); });
        writePng(dir + "BJ.png", 100, [&](QPainter &p) { bigJoker(p, set.bg); });
        writePng(dir + "SJ.png", 100, [&](QPainter &p) { smallJoker(p, set.bg); });
    }

    // German-suited faces in the French codes' names: acorns for clubs, leaves
    // for spades, bells for diamonds. The signs always keep their own colours;
    // four colours give the index its suit's colour too.
    const struct {
        QChar letter;
        GermanSuit suit;
    } germanSuits[] = {{'C', GermanSuit::Acorns}, {'S', GermanSuit::Leaves}, {'H', GermanSuit::Hearts},
                       {'D', GermanSuit::Bells}};
    // In GermanInks order: acorns, leaves, hearts, bells.
    const GermanInks germanTwo{kBlack, kBlack, kRed, kRed};
    const GermanInks germanFour{QColor(0x7a, 0x46, 0x12), QColor(0x1e, 0x76, 0x1a), kRed, QColor(0xc8, 0x5a, 0x00)};
    const struct {
        const char *dir;
        QColor bg;
        const GermanInks &inks;
    } germanSets[] = {{"german-white", Qt::white, germanTwo},
                      {"german-grey", kMarked, germanTwo},
                      {"german-white4", Qt::white, germanFour},
                      {"german-grey4", kMarked, germanFour}};
    for (const auto &set : germanSets) {
        const QString dir = QString("cards/%1/").arg(set.dir);
        // The German sets run from seven up, giving 32 cards per set and no jokers.
        for (QChar rank : QStringLiteral("789TJQKA"))
            for (const auto &s : germanSuits)
                writePng(dir + rank + s.letter + ".png", 100,
                         [&](QPainter &p) { germanCard(p, set.bg, rank, s.suit, set.inks); });
    }

    writePng("menu/151.png", 100, [](QPainter &p) { menuPicture(p, "Card", "Menu"); });
    writePng("menu/152.png", 100, [](QPainter &p) { menuPicture(p, "Main", "Menu"); });
    // German pictures; the German string table chooses them (ids 216, 217).
    writePng("menu/153.png", 100, [](QPainter &p) { menuPicture(p, "Karten", "Menü"); });
    writePng("menu/154.png", 100, [](QPainter &p) { menuPicture(p, "Haupt", "Menü"); });

    const struct {
        const char *name;
        Suit suit;
    } symbols[] = {{"heart", Suit::Heart}, {"club", Suit::Club}, {"spade", Suit::Spade}, {"diamond", Suit::Diamond}};
    for (const auto &sym : symbols)
        writePng(QString("suits/%1.png").arg(sym.name), 32, [&](QPainter &p) {
            // The diamond gets a taller, narrower box than the other pips, to match its shape.
            const QRectF box = sym.suit == Suit::Diamond ? QRectF(5, 2, 22, 28) : QRectF(3, 3, 26, 26);
            fill(p, pipIn(sym.suit, box), isRed(sym.suit) ? kRed : kBlack);
        });

    // The German signs for the lines of text beside the strip, where no font has them.
    const struct {
        const char *name;
        GermanSuit suit;
    } germanSymbols[] = {{"german-acorns", GermanSuit::Acorns},
                         {"german-leaves", GermanSuit::Leaves},
                         {"german-hearts", GermanSuit::Hearts},
                         {"german-bells", GermanSuit::Bells}};
    for (const auto &sym : germanSymbols)
        writePng(QString("suits/%1.png").arg(sym.name), 32,
                 [&](QPainter &p) { germanSign(p, sym.suit, QRectF(4, 1, 24, 30)); });

    writePng("icons/tip.png", 32, tipBulb);
    writeIcons();
    // Reports any failed write through the exit code, after every file has been attempted.
    return failed ? 1 : 0;
}
