// Every SVG deck Debian ships (GNOME's and KDE's card data) at two sizes: each
// card read from its face alone, against the learned faces of all the others
// with its own face missing (it must be unknown: some decks draw the court
// cards of spades and clubs alike but for the suit sign), and with all faces
// there (it must be itself). A wrong read is a wrong card entered in a game.
#include "cardfaces.h"
#include "model/watch/learnedfaces.h"
#include "model/watch/tablewatch.h"

#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

QImage Felt(QSize size, quint32 seed, QColor base)
{
    QImage felt(size, QImage::Format_RGB32);
    QRandomGenerator noise(seed);
    for (int y = 0; y < felt.height(); ++y)
        for (int x = 0; x < felt.width(); ++x) {
            const int n = int(noise.bounded(20));
            felt.setPixel(x, y, qRgb(base.red() + n / 2, base.green() + n, base.blue() + n / 2));
        }
    return felt;
}

QStringList Decks()
{
    QStringList decks;
    for (const QFileInfo &file : QDir(QStringLiteral("/usr/share/aisleriot/cards")).entryInfoList({"*.svgz", "*.svg"}))
        decks << file.filePath();
    for (const QFileInfo &folder : QDir(QStringLiteral("/usr/share/carddecks")).entryInfoList({"svg-*"}, QDir::Dirs))
        for (const QFileInfo &file : QDir(folder.filePath()).entryInfoList({"*.svgz", "*.svg"}))
            decks << file.filePath();
    return decks;
}

struct Outcome {
    QString deck;
    int width = 0;
    QStringList wrong;  // "QS as KS"
    QStringList unread; // known, yet not read
    int cards = 0;
    bool drawn = true; // QtSvg drew each card its own picture
};

// One deck at one width: learned over one felt, shown over another, a few
// pixels off where it was searched for.
Outcome ReadDeck(const TableVision &vision, const QString &path, int width)
{
    Outcome outcome{QFileInfo(path).fileName(), width, {}, {}, 0};
    CardFaces deck;
    QString error;
    if (!deck.load(path, &error))
        return outcome;
    const QSize size = deck.cardSize(width);
    const QImage learnedFelt = Felt(size, 1, QColor(0x20, 0x60, 0x30));
    QMap<int, QImage> faces;
    for (const CardId card : AllCards()) {
        if (card.group == CardGroup::Jokers)
            continue;
        QImage face = learnedFelt;
        QPainter p(&face);
        p.drawPixmap(0, 0, deck.face(card, width));
        p.end();
        faces.insert(LearnedFaces::Key(card), face);
    }
    // A deck QtSvg cannot draw (its faces come out alike) says nothing of the reading.
    QSet<qint64> distinct;
    for (const QImage &face : std::as_const(faces))
        distinct.insert(qHashBits(face.constBits(), size_t(face.sizeInBytes())));
    if (distinct.size() < faces.size()) {
        outcome.drawn = false;
        return outcome;
    }
    const QImage tableFelt = Felt(size * 2, 2, QColor(0x10, 0x40, 0x60));
    const QPoint at(size.width() / 3, size.height() / 4);
    for (auto it = faces.cbegin(); it != faces.cend(); ++it) {
        const CardId card = LearnedFaces::FromKey(it.key());
        QImage area = tableFelt;
        QPainter p(&area);
        p.drawPixmap(at, deck.face(card, width));
        p.end();
        const QRect where = QRect(at, size).adjusted(-4, -4, 4, 4);
        ++outcome.cards;
        QMap<int, QImage> others = faces;
        others.remove(it.key());
        const FaceReading missing = ReadFace(vision, area, where, others, {});
        if (missing.card)
            outcome.wrong << CardCode(card) + " as " + CardCode(*missing.card) + " (its own face missing)";
        const FaceReading all = ReadFace(vision, area, where, faces, {});
        if (all.card && *all.card != card)
            outcome.wrong << CardCode(card) + " as " + CardCode(*all.card);
        else if (!all.card)
            outcome.unread << CardCode(card);
        else if (all.box != QRect(at, size))
            outcome.wrong << CardCode(card) + " read off its place";
    }
    return outcome;
}

} // namespace

class TestDeckReads : public QObject {
    Q_OBJECT

private slots:
    void everyDebianDeckIsReadRightOrNotAtAll()
    {
        const QStringList decks = Decks();
        if (decks.isEmpty())
            QSKIP("no SVG decks installed (gnome-cards-data, kdegames-card-data-kf5)");
        TableVisionModule *module = LoadTableVision();
        QVERIFY(module);
        const std::unique_ptr<TableVision> vision = module->createVision();
        QList<Outcome> outcomes;
        for (const QString &deck : decks)
            for (const int width : {60, 90})
                outcomes << ReadDeck(*vision, deck, width);
        int cards = 0, unread = 0;
        QStringList wrong, undrawn;
        for (const Outcome &outcome : outcomes) {
            if (!outcome.drawn)
                undrawn << QStringLiteral("%1 at %2").arg(outcome.deck).arg(outcome.width);
            cards += outcome.cards;
            unread += int(outcome.unread.size());
            for (const QString &read : outcome.wrong)
                wrong << QStringLiteral("%1 at %2: %3").arg(outcome.deck).arg(outcome.width).arg(read);
            if (!outcome.unread.isEmpty())
                qInfo().noquote() << outcome.deck << outcome.width << "not read:" << outcome.unread.join(' ');
        }
        qInfo() << cards << "cards of" << decks.size() << "decks at two sizes," << unread << "not read;"
                << "not drawn by QtSvg:" << undrawn.join(", ");
        QVERIFY2(cards > 0, "no deck could be drawn");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        // Left to the user, never wrong: a card whose look-alike differs by a few pixels
        // (KDE's oxygen), a see-through deck read over another felt than it was learned on
        // (KDE's future; a game keeps its felt).
        QVERIFY2(unread * 20 < cards, qPrintable(QString::number(unread)));
    }
};

QTEST_MAIN(TestDeckReads)
#include "tst_deckreads.moc"
