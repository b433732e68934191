// The card faces as the strip shows them at its first-run size.
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

// A window of 133x400 holds 4 columns and 15 rows of cells plus the counts
// band's row: cells of 133/4 = 33 by 400/16 = 25 pixels, and a card takes 9/10
// of its cell, 29x22. The window's frame and title come off that; with a frame
// of 3 pixels and a title of 24 the card is 27x20, so both sizes are checked.
const QList<QSize> kStripSizes{{29, 22}, {27, 20}};

// Where the suit sign sits on a card, as fractions of it: the right half inside
// the frame. The rank is the same on a club and a spade face, so any part of it
// that reaches in here adds nothing to their difference.
const QRectF kSignPart(QPointF(0.48, 0.09), QPointF(0.97, 0.91));
// Where the rank index sits: the left half inside the frame.
const QRectF kIndexPart(QPointF(0.03, 0.09), QPointF(0.48, 0.91));

QRect pixelsOf(const QRectF &part, QSize size)
{
    return QRect(QPoint(qRound(part.left() * size.width()), qRound(part.top() * size.height())),
                 QPoint(qRound(part.right() * size.width()) - 1, qRound(part.bottom() * size.height()) - 1));
}

const QString kRanks = QStringLiteral("23456789TJQKA");
// The German-suited faces: seven to ace, in the French codes' names.
const QString kGermanRanks = QStringLiteral("789TJQKA");
const QStringList kGermanSets{QStringLiteral("german-white"), QStringLiteral("german-grey"),
                              QStringLiteral("german-white4"), QStringLiteral("german-grey4")};

// Built-in pictures unless a folder of candidate faces is given, to measure a
// set before it is compiled in.
QString facePath(const QString &set, const QString &code, bool dense = false)
{
    const QString dir = qEnvironmentVariableIsSet("ORVANE_FACES_DIR")
                            ? qEnvironmentVariable("ORVANE_FACES_DIR") + QLatin1Char('/')
                            : QStringLiteral(":/cards/");
    return dir + set + QLatin1Char('/') + code + (dense ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

// As the strip's card does it: the whole picture smoothly scaled to the card's size once.
QImage atStripSize(const QImage &face, QSize size)
{
    return face.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The card's paper: the commonest opaque colour of the full-size face.
QRgb paperOf(const QImage &face)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QRgb c = face.pixel(x, y);
            if (qAlpha(c) == 255)
                ++counts[c];
        }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// How much ink each pixel of an area holds, from 0 (paper) to 1 (the strongest
// ink there). Measured against each face's own ink, so a green club and a
// black spade compare by outline, not by colour.
struct Coverage {
    QRect area;
    QList<double> ink;
    double at(int x, int y) const { return ink[(y - area.top()) * area.width() + (x - area.left())]; }
};

Coverage coverage(const QImage &face, QSize size, const QRectF &part)
{
    const QRect area = pixelsOf(part, size);
    const QImage small = atStripSize(face, size).convertToFormat(QImage::Format_ARGB32);
    const QRgb paper = paperOf(face.convertToFormat(QImage::Format_ARGB32));
    int strongest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, distance(small.pixel(x, y), paper));
    Coverage c{area, {}};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            c.ink << (strongest > 0 ? double(distance(small.pixel(x, y), paper)) / strongest : 0.0);
    return c;
}

// Pixels where two faces differ in a way seen at a glance. A glance takes in
// blobs, not outlines: the ink difference is averaged over each pixel's 3x3
// neighbourhood and counts where it exceeds a third, i.e. more than three
// whole pixels' worth. An outline shifted by a pixel (a one-pixel-wide fringe,
// at most 3 pixels of 9) never counts; a 3x3 blob of difference counts as 9
// pixels, a 2x2 one as 4.
int glanceDifference(const Coverage &a, const Coverage &b)
{
    const QRect r = a.area;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            double sum = 0;
            for (int j = y - 1; j <= y + 1; ++j)
                for (int i = x - 1; i <= x + 1; ++i)
                    if (r.contains(i, j))
                        sum += a.at(i, j) - b.at(i, j);
            n += std::abs(sum) > 3.0;
        }
    return n;
}

// Mean difference per channel (0..255) of two pictures of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                   + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

QImage load(const QString &path)
{
    QImage img(path);
    if (img.isNull())
        qWarning("cannot read %s", qPrintable(path));
    return img;
}

} // namespace

class TestFaces : public QObject {
    Q_OBJECT

private slots:
    // Clubs and spades share a colour on the usual faces and a stem on all, so
    // only the outline of the sign tells them apart, and it has to do so in
    // blobs (see glanceDifference). Threshold: 18 pixels, two 3x3 blobs' worth,
    // so the signs differ in more than one place (a club's round top lobe
    // against a spade's point, its notches against a spade's shoulders).
    void clubsAndSpadesDifferAtStripSize_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QChar>("rank");
        QTest::addColumn<QSize>("size");
        for (const char *set : {"white", "grey", "white4", "grey4"})
            for (QChar rank : kRanks)
                for (QSize size : kStripSizes)
                    QTest::addRow("%s %c at %dx%d", set, rank.toLatin1(), size.width(), size.height())
                        << QString::fromLatin1(set) << rank << size;
    }
    void clubsAndSpadesDifferAtStripSize()
    {
        QFETCH(QString, set);
        QFETCH(QChar, rank);
        QFETCH(QSize, size);
        const QImage club = load(facePath(set, rank + QStringLiteral("C")));
        const QImage spade = load(facePath(set, rank + QStringLiteral("S")));
        QVERIFY(!club.isNull() && !spade.isNull());
        const int diff = glanceDifference(coverage(club, size, kSignPart), coverage(spade, size, kSignPart));
        qDebug("club and spade differ in %d pixels", diff);
        QVERIFY2(diff >= 18, qPrintable(QStringLiteral("only %1 pixels tell the club from the spade").arg(diff)));
    }

    // The German signs share no outline and keep their colours whatever the
    // index's ink: every two of them differ at a glance by the same measure as
    // a club and a spade, on every rank and in every set.
    void germanSuitsDifferAtStripSize_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QChar>("rank");
        QTest::addColumn<QSize>("size");
        for (const QString &set : kGermanSets)
            for (QChar rank : kGermanRanks)
                for (QSize size : kStripSizes)
                    QTest::addRow("%s %c at %dx%d", qPrintable(set), rank.toLatin1(), size.width(), size.height())
                        << set << rank << size;
    }
    void germanSuitsDifferAtStripSize()
    {
        QFETCH(QString, set);
        QFETCH(QChar, rank);
        QFETCH(QSize, size);
        const QString suits = QStringLiteral("CSHD");
        QList<Coverage> signs;
        for (QChar suit : suits) {
            const QImage face = load(facePath(set, rank + QString(suit)));
            QVERIFY(!face.isNull());
            signs << coverage(face, size, kSignPart);
        }
        for (qsizetype i = 0; i < signs.size(); ++i)
            for (qsizetype j = i + 1; j < signs.size(); ++j) {
                const int diff = glanceDifference(signs[i], signs[j]);
                QVERIFY2(diff >= 18, qPrintable(QStringLiteral("only %1 pixels tell %2 from %3")
                                                    .arg(diff)
                                                    .arg(suits[i])
                                                    .arg(suits[j])));
            }
    }

    // Within one suit each rank's index has to differ from every other's by at
    // least one 3x3 blob (9 pixels): an open or closed loop, a bar or a gap,
    // as between a 6 and an 8, or a ten and a nine.
    void ranksDifferAtStripSize_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QChar>("suit");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("ranks");
        QStringList sets{QStringLiteral("white"), QStringLiteral("grey"), QStringLiteral("white4"), QStringLiteral("grey4")};
        sets << kGermanSets;
        for (const QString &set : sets)
            for (QChar suit : QStringLiteral("SHDC"))
                for (QSize size : kStripSizes)
                    QTest::addRow("%s %c at %dx%d", qPrintable(set), suit.toLatin1(), size.width(), size.height())
                        << set << suit << size << (set.startsWith(QLatin1String("german")) ? kGermanRanks : kRanks);
    }
    void ranksDifferAtStripSize()
    {
        QFETCH(QString, set);
        QFETCH(QChar, suit);
        QFETCH(QSize, size);
        QFETCH(QString, ranks);
        QList<Coverage> indices;
        for (QChar rank : ranks) {
            const QImage face = load(facePath(set, rank + QString(suit)));
            QVERIFY(!face.isNull());
            indices << coverage(face, size, kIndexPart);
        }
        int least = INT_MAX;
        QString pair;
        for (qsizetype i = 0; i < indices.size(); ++i)
            for (qsizetype j = i + 1; j < indices.size(); ++j) {
                const int diff = glanceDifference(indices[i], indices[j]);
                if (diff < least) {
                    least = diff;
                    pair = QString(ranks[i]) + QLatin1Char('/') + ranks[j];
                }
            }
        qDebug("closest ranks %s differ in %d pixels", qPrintable(pair), least);
        QVERIFY2(least >= 9, qPrintable(QStringLiteral("%1 differ in only %2 pixels").arg(pair).arg(least)));
    }

    // On a screen of twice the density the @2x picture is shown, and it must be
    // drawn at that size, not blown up from the small one. Shrinking it gives
    // the small picture back closely; blowing up the small one does not give
    // it, because a drawn edge stays one pixel sharp where a blown-up one
    // smears over two.
    void densePicturesAreDrawnNotEnlarged_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("code");
        for (const char *set : {"white", "grey", "white4", "grey4"}) {
            QStringList codes{QStringLiteral("BJ"), QStringLiteral("SJ")};
            for (QChar rank : kRanks)
                for (QChar suit : QStringLiteral("SHDC"))
                    codes << rank + QString(suit);
            for (const QString &code : codes)
                QTest::addRow("%s %s", set, qPrintable(code)) << QString::fromLatin1(set) << code;
        }
        for (const QString &set : kGermanSets)
            for (QChar rank : kGermanRanks)
                for (QChar suit : QStringLiteral("SHDC"))
                    QTest::addRow("%s %c%c", qPrintable(set), rank.toLatin1(), suit.toLatin1())
                        << set << rank + QString(suit);
    }
    void densePicturesAreDrawnNotEnlarged()
    {
        QFETCH(QString, set);
        QFETCH(QString, code);
        const QImage normal = load(facePath(set, code));
        const QImage dense = load(facePath(set, code, true));
        QVERIFY(!normal.isNull() && !dense.isNull());
        QCOMPARE(dense.size(), normal.size() * 2);
        const double down =
            meanDifference(dense.scaled(normal.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), normal);
        const double up =
            meanDifference(normal.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), dense);
        // Same drawing: a shrunk @2x stays within about half a percent of the
        // small one (drawn faces: under 0.5 of 255).
        QVERIFY2(down < 1.5, qPrintable(QStringLiteral("shrunk @2x differs by %1").arg(down)));
        // A blown-up small picture is nearer the @2x one than its shrink is to
        // the small one (about 0.1 against 3); a drawn @2x is far nearer its
        // shrink (ten times or more).
        QVERIFY2(
            up > 3 * down,
            qPrintable(QStringLiteral("@2x is as close to an enlargement (%1) as to a shrink (%2)").arg(up).arg(down)));
    }
};

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
