// The table watcher's reading of a trick area: faces learned from the user's
// entries, then entered by themselves; what is no card, or no card for sure,
// never entered. The looks are drawn here: a noisy felt and plain faces that
// differ in their corner index and pips, four seats around the middle.
#include "cardcodes.h"
#include "model/cards/cardentry.h"
#include "model/hand/cardtracker.h"
#include "model/watch/learnedfaces.h"
#include "model/games/handrecord.h"
#include "model/watch/tablewatch.h"

#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QSize CardSize(46, 66);

// A face of our own drawing: the index in two corners, and a pip per rank in the middle.
QImage Face(CardId card, bool outline = true)
{
    QImage face(CardSize, QImage::Format_RGB32);
    face.fill(QColor(0x2c, 0x6b, 0x3a));
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(outline ? QPen(Qt::black, 1) : QPen(Qt::white, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, CardSize.width() - 1, CardSize.height() - 1), 4, 4);
    const bool red = card.group == CardGroup::Hearts || card.group == CardGroup::Diamonds;
    p.setPen(red ? Qt::red : Qt::black);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(2, 2, 20, 14), Qt::AlignLeft, CardCode(card));
    p.drawText(QRect(CardSize.width() - 22, CardSize.height() - 16, 20, 14), Qt::AlignRight, CardCode(card));
    p.setBrush(red ? Qt::red : Qt::black);
    const int pips = card.rank + 1;
    for (int i = 0; i < pips; ++i) {
        const int x = 10 + (i % 3) * 10, y = 16 + (i / 3) * 8;
        if (card.group == CardGroup::Spades || card.group == CardGroup::Hearts)
            p.drawEllipse(QRect(x, y, 6, 6));
        else
            p.drawRect(QRect(x, y, 6, 6));
    }
    return face;
}

QImage Felt()
{
    QImage felt(QSize(300, 220), QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < felt.height(); ++y)
        for (int x = 0; x < felt.width(); ++x) {
            const int n = int(noise.bounded(24));
            felt.setPixel(x, y, qRgb(0x20 + n / 2, 0x60 + n, 0x30 + n / 2));
        }
    return felt;
}

// Where each seat's card comes to lie: a little toward the seat, each covering
// part of the one before.
QPoint Spot(int seat)
{
    static const QPoint spots[4] = {{127, 30}, {160, 77}, {127, 124}, {94, 77}};
    return spots[seat];
}

// A card's back: the same picture on every card.
QImage Back()
{
    QImage back(CardSize, QImage::Format_RGB32);
    back.fill(Qt::white);
    QPainter p(&back);
    p.fillRect(QRect(QPoint(3, 3), CardSize - QSize(6, 6)), QColor(0x30, 0x40, 0xa0));
    p.setPen(QPen(QColor(0xe0, 0xc0, 0x40), 2));
    for (int x = -CardSize.height(); x < CardSize.width(); x += 8)
        p.drawLine(x, 3, x + CardSize.height(), 3 + CardSize.height());
    return back;
}

// A table of one colour, as most card programs draw it.
QImage PlainFelt()
{
    QImage felt(Felt().size(), QImage::Format_RGB32);
    felt.fill(QColor(0xc0, 0xc0, 0xc0));
    return felt;
}

// A table that draws the cards of the open trick over its felt.
struct Table {
    QImage felt = Felt();
    QList<std::pair<int, CardId>> trick;
    QMap<int, QPoint> raised; // a seat's card shown off its place, as games show a trick's best card
    QList<QPoint> backs;      // cards lying face down (a skat), under the trick
    QImage look() const
    {
        QImage image = felt;
        QPainter p(&image);
        for (const QPoint &at : backs)
            p.drawImage(at, Back());
        for (const auto &[seat, card] : trick)
            p.drawImage(Spot(seat) + raised.value(seat), Face(card));
        return image;
    }
};

// The corner reader as a test sets it, over the real image work: silent (our
// faces print their codes as text, which no deck does), right, or naming a card
// as another. It tells our faces apart by their pictures.
class Corners : public TableVision {
public:
    explicit Corners(const TableVision &real) : m_real(real) {}
    QList<QRect> changes(const QImage &before, const QImage &after) const override
    {
        return m_real.changes(before, after);
    }
    QList<Likeness> compare(const QImage &area, const QRect &where, const QList<QImage> &faces) const override
    {
        return m_real.compare(area, where, faces);
    }
    double changedShare(const QImage &before, const QImage &after, const QRect &box) const override
    {
        return m_real.changedShare(before, after, box);
    }
    double paperShare(const QImage &area, const QRect &box) const override { return m_real.paperShare(area, box); }
    void setReaderThresholdForTesting(double) override {}
    IndexReading readIndex(const QImage &card, const QRect &) const override
    {
        if (!reads || card.size() != CardSize)
            return {};
        const QRect inner = QRect(QPoint(), CardSize).adjusted(4, 4, -4, -4);
        for (CardId id : AllCards()) {
            const QImage face = Face(id).copy(inner);
            if (m_real.changedShare(face, card.copy(inner), face.rect()) < 0.01)
                return {misreads.value(CardCode(id), CardCode(id)), 0.99};
        }
        return {};
    }

    bool reads = false;
    QHash<QString, QString> misreads; // a card's code, and what the corner names it

private:
    const TableVision &m_real;
};

struct Watch {
    QTemporaryDir dir;
    CardTracker cards;
    std::unique_ptr<TableVision> vision;
    std::unique_ptr<Corners> corners;
    LearnedFaces faces{dir.path(), QStringLiteral("test-table")};
    std::unique_ptr<TableWatch> watch;
    Table table;
    QList<CardId> entered;
    QStringList notes;

    explicit Watch(Game game = Game::Hearts, int firstLeader = North, const QImage &first = {})
    {
        TableVisionModule *module = LoadTableVision();
        if (!module)
            qFatal("the vision module is not there");
        vision = module->createVision();
        corners = std::make_unique<Corners>(*vision);
        HandRecord hand = NewHandRecord(game, South);
        hand.firstLeader = firstLeader;
        cards.startGame(hand, game == Game::Free ? 52 : GameDeck(game));
        watch = std::make_unique<TableWatch>(cards, *corners, faces);
        // As the strip does: the watch's entry is a typed code's, a left click's in Free.
        QObject::connect(watch.get(), &TableWatch::enter, watch.get(), [this](CardId card) {
            entered << card;
            if (cards.inGame())
                cards.play(card);
            else
                cards.apply(card, CardAction::Clear);
        });
        QObject::connect(watch.get(), &TableWatch::noted, watch.get(), [this](const QString &note) { notes << note; });
        watch->look(first.isNull() ? table.look() : first);
    }
    // A card comes to rest in front of the seat whose turn it is.
    void lands(const QString &code, int seat = -1)
    {
        table.trick << std::pair{seat < 0 ? cards.analysis().toPlay : seat, Card(code)};
        watch->look(table.look());
    }
    void gathered()
    {
        table.trick.clear();
        watch->look(table.look());
    }
    // A whole trick, each card typed by the user after it showed.
    void teach(const QStringList &codes)
    {
        for (const QString &code : codes) {
            lands(code);
            QCOMPARE(cards.play(Card(code)), PlayRefusal::None);
        }
        gathered();
    }
};

const QStringList FirstTrick{"2C", "KC", "9C", "AC"};

// A whole game of Skat, Middlehand declaring, each card typed by the user after it showed.
void TeachSkatGame(Watch &w)
{
    HandRecord set = w.cards.hand();
    set.skatDeclarer = Middlehand;
    w.cards.changeHand(set, QStringLiteral("Declarer"));
    for (const QString &trick : QStringList{"JC AS 7S", "JS 8S 9S", "JH TS KS", "JD QS 7H", "AH TH KH", "QH 9H 8H",
                                            "AC TC KC", "QC 9C 8C", "AD TD KD", "QD 9D 8D"})
        w.teach(trick.split(' '));
}

// The learned faces that are not the picture of the card they are kept under.
QStringList WrongFaces(Watch &w, bool outline = true)
{
    QStringList wrong;
    const QMap<int, QImage> faces = w.faces.faces(CardSize);
    for (auto it = faces.cbegin(); it != faces.cend(); ++it) {
        const CardId card = LearnedFaces::FromKey(it.key());
        const QRect inner = QRect(QPoint(), CardSize).adjusted(4, 4, -4, -4);
        const QImage right = Face(card, outline).copy(inner);
        if (w.vision->changedShare(right, it->copy(inner), right.rect()) > 0.01)
            wrong << CardCode(card);
    }
    return wrong;
}

// Looks recorded at the test table with third-party decks: a trick of Hearts led
// by West, gathered, and the next lead; each picture with the card that came to rest.
struct Recorded {
    QList<QImage> looks;
    QList<std::optional<CardId>> cards; // none: the trick was gathered
    QImage empty;
};

Recorded Load(const QString &set)
{
    const QString folder = qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/tests/data/table/" + set + "/";
    QFile list(folder + "cards.txt");
    if (!list.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(set));
    Recorded recorded;
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 2)
            continue;
        const QImage look = QImage(folder + words[0]).convertToFormat(QImage::Format_RGB32);
        recorded.looks << look;
        recorded.cards << (words[1] == "rest" ? std::optional(Card(words[2])) : std::nullopt);
        if (words[1] == "gathered")
            recorded.empty = look;
    }
    return recorded;
}

// One hand over recorded looks; the user enters each card the watch did not.
// skipGather: the winner leads before the table is looked at empty.
QList<CardId> Play(Watch &w, const Recorded &recorded, bool skipGather = false)
{
    const qsizetype before = w.entered.size();
    w.cards.newHand(QStringLiteral("New Hand"));
    w.watch->look(recorded.empty);
    for (qsizetype i = 0; i < recorded.looks.size(); ++i) {
        if (skipGather && !recorded.cards[i])
            continue;
        w.watch->look(recorded.looks[i]);
        if (const auto card = recorded.cards[i]; card && !w.cards.hand().played(*card))
            w.cards.play(*card);
    }
    return w.entered.mid(before);
}
const QStringList SecondTrick{"3D", "JD", "TD", "QD"};

} // namespace

class TestTableWatch : public QObject {
    Q_OBJECT

private slots:
    void learnsFromTheUserAndThenEntersByItself()
    {
        Watch w;
        w.teach(FirstTrick);
        QVERIFY2(w.entered.isEmpty(), "a face seen for the first time is the user's to enter");
        QCOMPARE(w.faces.known(CardSize), 4);
        QCOMPARE(w.watch->known(), 4);

        // The next hand: the same faces are entered by themselves, each as its seat's play.
        w.cards.newHand(QStringLiteral("New Hand"));
        for (const QString &code : FirstTrick)
            w.lands(code);
        QCOMPARE(w.entered, (QList<CardId>{Card("2C"), Card("KC"), Card("9C"), Card("AC")}));
        QCOMPARE(w.cards.analysis().tricks.value(0).winner, West);
    }

    void facesAreKeptForTheNextSession()
    {
        Watch w;
        w.teach(FirstTrick);
        LearnedFaces again(w.dir.path(), QStringLiteral("test-table"));
        QCOMPARE(again.known(CardSize), 4);
        QCOMPARE(again.faces(CardSize).value(LearnedFaces::Key(Card("KC"))).size(), CardSize);
        // Small on disk: a whole deck's faces stay far under a megabyte.
        qint64 bytes = 0;
        for (const QFileInfo &file : QDir(again.folder() + "/46x66").entryInfoList(QDir::Files))
            bytes += file.size();
        QVERIFY2(bytes < 4 * 20000, qPrintable(QString::number(bytes)));
    }

    void aFaceLikeNoneLearnedWaitsForTheUser()
    {
        Watch w;
        w.teach(FirstTrick);
        w.cards.newHand(QStringLiteral("New Hand"));
        // The seven of clubs was never seen: nothing is entered, and the next known
        // card waits for it (it was played after it).
        w.lands("7C", North);
        w.lands("KC", East);
        QVERIFY(w.entered.isEmpty());
        QCOMPARE(w.cards.play(Card("7C")), PlayRefusal::None);
        QCOMPARE(w.entered, QList<CardId>{Card("KC")});
        QCOMPARE(w.faces.known(CardSize), 5);
    }

    void aWrongTeachingMendsItself()
    {
        Watch w;
        // The user slips: the king's face is taught as the queen.
        w.lands("2C");
        w.cards.play(Card("2C"));
        w.lands("KC");
        w.cards.play(Card("QC"));
        w.lands("9C");
        w.cards.play(Card("9C"));
        w.lands("AC");
        w.cards.play(Card("AC"));
        w.gathered();
        w.cards.newHand(QStringLiteral("New Hand"));
        w.lands("2C");
        w.lands("KC");
        QCOMPARE(w.entered.last(), Card("QC"));
        // Undone and entered right, where the corner reads the king: the face is the king's from now on.
        w.corners->reads = true;
        w.cards.history().undo();
        QCOMPARE(w.cards.play(Card("KC")), PlayRefusal::None);
        const QMap<int, QImage> &faces = w.faces.faces(CardSize);
        QVERIFY(faces.contains(LearnedFaces::Key(Card("KC"))));
        QVERIFY2(!faces.contains(LearnedFaces::Key(Card("QC"))), "the queen's wrong face is gone");
        w.corners->reads = false;
        w.lands("9C");
        QCOMPARE(w.entered.last(), Card("9C"));
        // The next face the user teaches is the card that came, not a neighbour of the mend.
        w.lands("5C");
        QCOMPARE(w.cards.play(Card("5C")), PlayRefusal::None);
        QCOMPARE(WrongFaces(w), QStringList{});
        QCOMPARE(w.faces.known(CardSize), 5);
    }

    // A card missed earlier put in before one the strip entered (undo, the
    // missed card, the one undone again): a corner that cannot tell moves no face.
    void anEntryPutInBeforeAReadMovesNoFace()
    {
        Watch w;
        w.teach(FirstTrick);
        w.cards.newHand(QStringLiteral("New Hand"));
        w.lands("2C");
        w.lands("KC");
        QCOMPARE(w.entered, Cards("2C KC"));
        w.cards.history().undo();
        QCOMPARE(w.cards.play(Card("5C")), PlayRefusal::None);
        QCOMPARE(w.cards.play(Card("KC")), PlayRefusal::None);
        QCOMPARE(WrongFaces(w), QStringList{});
        QVERIFY(w.faces.faces(CardSize).contains(LearnedFaces::Key(Card("KC"))));
        QVERIFY(!w.faces.faces(CardSize).contains(LearnedFaces::Key(Card("5C"))));
    }

    // Nothing taught: the corner names every card, each entered as its seat's play.
    void theCornerNamesCardsNeverShown()
    {
        Watch w;
        w.corners->reads = true;
        for (const QString &code : FirstTrick)
            w.lands(code);
        QCOMPARE(w.entered, Cards("2C KC 9C AC"));
        QCOMPARE(w.cards.analysis().tricks.first().winner, West);
        w.gathered();
        w.lands("7D");
        QCOMPARE(w.entered.last(), Card("7D"));
        QCOMPARE(w.faces.known(CardSize), 0);
    }

    // Two witnesses: a learned face and a corner that name two cards enter
    // neither, and say so once; a corner that names the entry's card agrees.
    void aFaceAndACornerMustAgree()
    {
        Watch w;
        w.teach(FirstTrick);
        w.corners->reads = true;
        w.corners->misreads.insert(QStringLiteral("KC"), QStringLiteral("QC"));
        w.cards.newHand(QStringLiteral("New Hand"));
        w.lands("2C");
        w.lands("KC");
        QCOMPARE(w.entered, Cards("2C"));
        QCOMPARE(w.notes.filter(QStringLiteral("corner reads Queen of Clubs, its learned face King of Clubs")).size(), 1);
        QCOMPARE(w.watch->waiting(), 1);
        // The user enters it; the learned face stays the king's.
        QCOMPARE(w.cards.play(Card("KC")), PlayRefusal::None);
        QCOMPARE(WrongFaces(w), QStringList{});
    }

    // A face is not learned under an entry whose card the corner names otherwise.
    void aFaceIsNotLearnedAgainstItsCorner()
    {
        Watch w;
        w.corners->reads = true;
        w.corners->misreads.insert(QStringLiteral("2C"), QStringLiteral("5C"));
        w.lands("2C"); // entered as the five: the reader's only witness
        QCOMPARE(w.entered, Cards("5C"));
        w.cards.history().undo();
        QCOMPARE(w.cards.play(Card("2C")), PlayRefusal::None);
        // The corner still says five: not learned, not mended.
        QCOMPARE(w.faces.known(CardSize), 0);
    }

    // Undo, another card the strip knows, undo, the right one: every face stays its own card's.
    void aMendThroughAnotherLearnedCardKeepsEveryFace()
    {
        Watch w;
        w.teach(FirstTrick);
        w.teach(SecondTrick);
        w.cards.newHand(QStringLiteral("New Hand"));
        w.lands("2C");
        w.lands("KC");
        QCOMPARE(w.entered, Cards("2C KC"));
        w.cards.history().undo();
        QCOMPARE(w.cards.play(Card("JD")), PlayRefusal::None);
        w.cards.history().undo();
        QCOMPARE(w.cards.play(Card("KC")), PlayRefusal::None);
        QCOMPARE(WrongFaces(w), QStringList{});
        QCOMPARE(w.faces.known(CardSize), 8);
        w.lands("9C");
        QCOMPARE(w.entered, Cards("2C KC 9C"));
    }

    void aTrickGoneBeforeAllItsCardsWereSeenIsNoted()
    {
        Watch w;
        QSignalSpy notes(w.watch.get(), &TableWatch::noted);
        w.teach(FirstTrick);
        QCOMPARE(notes.count(), 0);
        w.lands("3D");
        w.cards.play(Card("3D"));
        w.lands("JD");
        w.cards.play(Card("JD"));
        w.gathered();
        QCOMPARE(notes.count(), 1);
    }

    void whatIsNoCardIsNeverEntered()
    {
        Watch w;
        w.teach(FirstTrick);
        w.cards.newHand(QStringLiteral("New Hand"));
        QSignalSpy entered(w.watch.get(), &TableWatch::enter);
        // A dark patch the size of a card, a small glint, the felt shifting: none is a card.
        QPainter p(&w.table.felt);
        p.fillRect(QRect(Spot(South), CardSize), QColor(0x30, 0x20, 0x10));
        p.end();
        w.watch->look(w.table.look());
        QPainter q(&w.table.felt);
        q.fillRect(QRect(10, 10, 6, 6), Qt::white);
        q.end();
        w.watch->look(w.table.look());
        QCOMPARE(entered.count(), 0);
        // A card already played cannot be played again: a game that shows it once
        // more (moved, or raised as the trick's winner) enters nothing, and the next card is the next play.
        w.lands("2C");
        w.table.raised[North] = QPoint(0, -4);
        // Raised and kept so (looks come on every change of the table, the clock's aside).
        for (int i = 0; i < 3; ++i) {
            QPainter glint(&w.table.felt);
            glint.fillRect(QRect(2, 2 + i * 4, 3, 3), Qt::white);
            glint.end();
            w.watch->look(w.table.look());
        }
        w.lands("KC");
        QCOMPARE(w.entered, (QList<CardId>{Card("2C"), Card("KC")}));
    }

    // A game may raise a card when the next one is due (its seat's turn shown):
    // that card, played before, is no face for the card the user enters next.
    void aCardShownAgainIsNoFaceToLearn()
    {
        Watch w;
        w.lands("2C");
        w.cards.play(Card("2C"));
        w.table.raised[North] = QPoint(0, -4);
        w.watch->look(w.table.look());
        w.lands("KC");
        w.cards.play(Card("KC"));
        QCOMPARE(w.faces.known(CardSize), 2);
        w.cards.newHand(QStringLiteral("New Hand"));
        w.table.raised.clear();
        w.gathered();
        w.lands("2C");
        w.lands("KC");
        QCOMPARE(w.entered, (QList<CardId>{Card("2C"), Card("KC")}));
    }

    // A slow frame of a card's slide is no card at rest: read there, it would
    // take the place of the next card, and teach its face as that card's.
    void aCardCaughtMidSlideIsNotRead()
    {
        Watch w;
        w.teach(FirstTrick);
        // West leads; its card is seen once on its way in.
        w.table.trick = {{West, Card("3D")}};
        QImage sliding = w.table.felt;
        QPainter p(&sliding);
        p.drawImage(Spot(West) - QPoint(30, 0), Face(Card("3D")));
        p.end();
        w.watch->look(sliding);
        w.watch->look(w.table.look());
        w.cards.play(Card("3D"));
        w.lands("JD");
        w.cards.play(Card("JD"));
        w.cards.newHand(QStringLiteral("New Hand"));
        w.gathered();
        for (const QString &code : FirstTrick)
            w.lands(code);
        w.gathered();
        w.lands("3D");
        w.lands("JD");
        QCOMPARE(w.entered.mid(4), (QList<CardId>{Card("3D"), Card("JD")}));
    }

    void theWinnerLeadsInTheLookThatGathers()
    {
        Watch w;
        w.teach(FirstTrick);
        w.teach(SecondTrick);
        w.cards.newHand(QStringLiteral("New Hand"));
        for (const QString &code : FirstTrick)
            w.lands(code);
        // West took the trick and leads at once, where the trick's cards just were.
        w.table.trick = {{West, Card("3D")}};
        w.watch->look(w.table.look());
        QCOMPARE(w.entered.size(), 5);
        QCOMPARE(w.entered.last(), Card("3D"));
        w.lands("JD");
        QCOMPARE(w.entered.last(), Card("JD"));
    }

    // The winner's card lay on top, and its lead replaces it where it lay: a card of
    // the same colour, whose face differs little from the one it replaced.
    void theWinnersLeadOverItsOwnLastCardIsSeen_data()
    {
        QTest::addColumn<QStringList>("won");
        QTest::addColumn<QStringList>("next");
        QTest::newRow("another suit sign") << FirstTrick << QStringList{"AS", "2S", "3S", "4S"};
        QTest::newRow("another rank") << QStringList{"2C", "3C", "4C", "TC"} << QStringList{"9C", "5C", "6C", "7C"};
    }
    void theWinnersLeadOverItsOwnLastCardIsSeen()
    {
        QFETCH(QStringList, won);
        QFETCH(QStringList, next);
        Watch w;
        w.teach(won);
        w.teach(next);
        w.cards.newHand(QStringLiteral("New Hand"));
        for (const QString &code : won)
            w.lands(code);
        w.table.trick = {{West, Card(next[0])}};
        w.watch->look(w.table.look());
        QCOMPARE(w.entered.size(), 5);
        QCOMPARE(w.entered.last(), Card(next[0]));
    }

    // A plain table: the skat lies face down, and the declarer takes it up as the
    // lead comes, in one look. The backs are no play and no face; the lead is the
    // card that came, learned from the user's entry and then read.
    void aSkatTakenUpAsTheLeadComesLeavesTheLead()
    {
        Watch w(Game::Hearts, North, PlainFelt());
        w.table.felt = PlainFelt();
        for (int hand = 0; hand < 2; ++hand) {
            if (hand)
                w.cards.newHand(QStringLiteral("New Hand"));
            w.table.backs = {{100, 30}, {150, 30}};
            w.watch->look(w.table.look());
            QCOMPARE(w.watch->waiting(), 0);
            w.table.backs.clear();
            w.lands("2C");
            if (!hand) {
                QCOMPARE(w.watch->waiting(), 1);
                QCOMPARE(w.cards.play(Card("2C")), PlayRefusal::None);
                QCOMPARE(w.faces.faces(CardSize).keys(), QList<int>{LearnedFaces::Key(Card("2C"))});
                QVERIFY(WrongFaces(w).isEmpty());
            } else {
                QCOMPARE(w.entered, QList<CardId>{Card("2C")});
            }
            w.gathered();
        }
    }

    // xskat's own pictures, on its plain grey table: the skat face down while the
    // game is bid, taken up as the first lead comes; a trick gathered as the next
    // lead comes; the game's result written where the last trick lay. One hand
    // taught by the user's entries, the same looks again entered by the watch alone.
    void xskatIsLearnedAndFollowedFromItsOwnPictures()
    {
        const QString folder = qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/tests/data/xskat/";
        QFile manifest(folder + "manifest.txt");
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        QList<std::pair<QImage, QString>> looks; // each look, and the card that came in it
        for (const QByteArray &line : manifest.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() < 3 || line.startsWith('#') || line.startsWith("11-"))
                continue; // the tenth trick's look follows no trick the hand here played
            const QImage look = QImage(folder + words[0]).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!look.isNull());
            looks << std::pair{look, words[1] == "-" ? QString() : QString(words[1]).toUpper().replace("10", "T")};
        }
        QImage grey(looks[0].first.size(), QImage::Format_RGB32);
        grey.fill(looks[0].first.pixel(0, 0));
        Watch w(Game::Skat, Forehand, grey);
        QList<CardId> played;
        for (int hand = 0; hand < 2; ++hand) {
            if (hand)
                w.cards.newHand(QStringLiteral("New Hand"));
            HandRecord set = w.cards.hand();
            set.skatDeclarer = Forehand;
            w.cards.changeHand(set, QStringLiteral("Declarer"));
            for (const auto &[look, code] : std::as_const(looks)) {
                w.watch->look(look);
                if (code.isEmpty()) {
                    QCOMPARE(w.watch->waiting(), 0); // the skat, the result: no card to enter
                } else if (!hand) {
                    QCOMPARE(w.watch->waiting(), 1);
                    QCOMPARE(w.cards.play(Card(code)), PlayRefusal::None);
                    played << Card(code);
                }
            }
        }
        QCOMPARE(w.faces.faces(QSize(90, 140)).size(), played.size());
        QCOMPARE(w.entered, played);
    }

    void severalCardsAtOnceGoInPlayingOrder()
    {
        Watch w;
        w.teach(FirstTrick);
        w.teach(SecondTrick);
        // The next hand: North leads, and its card and East's come in one look.
        w.cards.newHand(QStringLiteral("New Hand"));
        w.table.trick << std::pair{North, Card("2C")} << std::pair{East, Card("KC")};
        w.watch->look(w.table.look());
        QCOMPARE(w.entered, (QList<CardId>{Card("2C"), Card("KC")}));
    }

    // An entry typed before its card came to rest, and cards that came in one
    // look, are paired with no face: what comes next is not surely that card.
    void onlyACertainPairingTeaches()
    {
        Watch w;
        QCOMPARE(w.cards.play(Card("2C")), PlayRefusal::None); // typed before the table shows it
        w.lands("2C", North);
        w.lands("KC");
        QCOMPARE(w.cards.play(Card("KC")), PlayRefusal::None);
        QCOMPARE(WrongFaces(w), QStringList{});
        // Two at once, where no seat's place is known yet: their order is not shown.
        w.table.trick << std::pair{South, Card("9C")} << std::pair{West, Card("AC")};
        w.watch->look(w.table.look());
        QCOMPARE(w.cards.play(Card("9C")), PlayRefusal::None);
        QCOMPARE(w.cards.play(Card("AC")), PlayRefusal::None);
        w.gathered();
        QCOMPARE(WrongFaces(w), QStringList{});
        // In step again once the table and the record both show no open trick:
        // one card came, one entry, learned.
        const int known = w.faces.known(CardSize);
        w.lands("3D");
        QCOMPARE(w.cards.play(Card("3D")), PlayRefusal::None);
        QCOMPARE(w.faces.known(CardSize), known + 1);
        QCOMPARE(WrongFaces(w), QStringList{});
    }

    // A face read is checked against the record before it is entered: a suit its
    // seat showed out of, a card the user holds. The note names the card and why, once.
    void aReadAgainstTheRecordIsNotEntered()
    {
        Watch w;
        w.teach({"2C", "3D", "9C", "AC"}); // East shows out of clubs; West wins
        w.teach({"5C", "6C", "7C", "8C"});
        w.cards.newHand(QStringLiteral("New Hand"));
        for (const char *code : {"2C", "3D", "9C", "AC"})
            w.lands(code);
        w.gathered();
        w.lands("5C", West);
        w.lands("6C", North);
        w.lands("7C", East);
        w.watch->look(w.table.look()); // looked at again: said once
        QCOMPARE(w.entered, Cards("2C 3D 9C AC 5C 6C"));
        QCOMPARE(w.notes, QStringList{"Seven of Clubs seen for East, who showed out of Clubs: not entered."});

        // The trick went with East's card not entered: the note names it.
        w.gathered();
        QCOMPARE(w.notes.last(), QStringLiteral("Enter East's card of trick 2."));
        // The user's own card, seen for another seat.
        w.cards.newHand(QStringLiteral("New Hand"));
        w.cards.apply(Card("3D"), CardAction::Mark);
        w.lands("2C");
        w.lands("3D");
        QCOMPARE(w.entered.mid(6), Cards("2C"));
        QCOMPARE(w.notes.size(), 3);
        QVERIFY2(w.notes.last().contains("Three of Diamonds"), qPrintable(w.notes.last()));
    }

    // Where each seat's cards rest is kept with the faces: a card at another
    // seat's place means the record is out of step, and nothing is entered.
    void seatPlacesAreKeptAndTellWhoseACardIs()
    {
        Watch w;
        w.teach(FirstTrick);
        QVERIFY(QFile::exists(w.faces.placesFile(CardSize)));
        w.watch->restart(); // as the next start: places and faces from disk
        w.cards.newHand(QStringLiteral("New Hand"));
        w.watch->look(w.table.look());
        w.lands("KC", East); // North is to lead
        QCOMPARE(w.entered, QList<CardId>{});
        QCOMPARE(w.notes, QStringList{"King of Clubs seen at East's place while North is to play: the record is out "
                                      "of step, nothing entered."});
        // The user enters North's card: the record is in step, and East's card goes in.
        QCOMPARE(w.cards.play(Card("7C")), PlayRefusal::None);
        QCOMPARE(w.entered, Cards("KC"));
    }

    // Skat's first lead shows as the game is announced: held until the strip
    // knows the declarer, then entered; a new hand meanwhile keeps it.
    void cardsSeenBeforeTheGameIsSetWait()
    {
        Watch w(Game::Skat, Forehand);
        TeachSkatGame(w);
        QVERIFY(w.cards.analysis().over);
        w.lands("JC", Forehand); // the next game's lead
        w.cards.newHand(QStringLiteral("New Hand")); // pressed after the lead was on the table
        QCOMPARE(w.entered, QList<CardId>{});
        HandRecord set = w.cards.hand();
        set.skatDeclarer = Rearhand;
        w.cards.changeHand(set, QStringLiteral("Declarer"));
        QCOMPARE(w.entered, Cards("JC"));
        w.lands("AS");
        QCOMPARE(w.entered, Cards("JC AS"));
    }

    // Skat's seats are roles that move round with the deal: the first lead, always
    // Forehand's, tells who sits where, with My Seat left as it was.
    void theFirstLeadTellsWhoSitsWhere()
    {
        Watch w(Game::Skat, Forehand);
        TeachSkatGame(w);
        w.cards.newHand(QStringLiteral("New Hand"));
        HandRecord set = w.cards.hand();
        set.skatDeclarer = Rearhand;
        w.cards.changeHand(set, QStringLiteral("Declarer"));
        // The deal went round: Forehand's cards now rest where Middlehand's did.
        w.lands("JC", Middlehand);
        w.lands("AS", Rearhand);
        w.lands("7S", Forehand);
        QCOMPARE(w.entered, Cards("JC AS 7S"));
        QCOMPARE(w.cards.hand().mySeat, Rearhand);
    }

    // Euchre with the maker alone: a whole trick is three cards, and the next is followed.
    void aLoneMakersTricksOfThreeAreFollowed()
    {
        Watch w(Game::Euchre, North);
        w.corners->reads = true;
        HandRecord set = w.cards.hand();
        set.suit = CardGroup::Hearts;
        set.skatDeclarer = North;
        set.alone = true;
        w.cards.changeHand(set, QStringLiteral("Alone"));
        for (const QString &code : {QStringLiteral("9S"), QStringLiteral("10S"), QStringLiteral("AS")})
            w.lands(code);
        w.gathered();
        w.lands("KC");
        QCOMPARE(w.entered, Cards("9S 10S AS KC"));
        QCOMPARE(w.notes.filter(QStringLiteral("Enter")), QStringList{});
    }

    // Doppelkopf: each face is in play twice, and its two copies in one trick are two plays.
    void bothCopiesOfAFaceArePlays()
    {
        Watch w(Game::Doppelkopf, North);
        w.corners->reads = true;
        for (const QString &code : {QStringLiteral("AS"), QStringLiteral("AS"), QStringLiteral("KS"), QStringLiteral("9S")})
            w.lands(code);
        QCOMPARE(w.entered, Cards("AS AS KS 9S"));
    }

    // Cards wait for what decides their trick: Euchre's trumps and maker.
    void euchreWaitsForItsTrumps()
    {
        Watch w(Game::Euchre, North);
        w.corners->reads = true;
        w.lands("9S");
        QCOMPARE(w.entered, QList<CardId>{});
        HandRecord set = w.cards.hand();
        set.skatDeclarer = East;
        w.cards.changeHand(set, QStringLiteral("Declarer"));
        QCOMPARE(w.entered, QList<CardId>{});
        set.suit = CardGroup::Hearts;
        w.cards.changeHand(set, QStringLiteral("Trumps"));
        QCOMPARE(w.entered, Cards("9S"));
    }

    void forgettingStartsLearningAtOnce()
    {
        Watch w;
        w.teach(FirstTrick);
        w.faces.forget();
        w.watch->forgotten();
        w.cards.newHand(QStringLiteral("New Hand"));
        w.lands("2C");
        QCOMPARE(w.entered, QList<CardId>{});
        QCOMPARE(w.cards.play(Card("2C")), PlayRefusal::None);
        QCOMPARE(w.faces.known(CardSize), 1);
    }

    // Free: no seats, no record; every card seen is cleared, for any game.
    void inFreeEveryCardSeenIsCleared()
    {
        Watch w(Game::Free);
        w.lands("2C", North);
        w.cards.apply(Card("2C"), CardAction::Clear);
        QCOMPARE(w.faces.known(CardSize), 1);
        w.cards.setState(Card("2C"), CardState::Normal);
        w.gathered();
        w.lands("2C", West);
        QCOMPARE(w.entered, Cards("2C"));
        QCOMPARE(w.cards.state(Card("2C")), CardState::Cleared);
    }

    // What real tables do besides laying cards: a box over the seats, the
    // trick's best card enlarged, the skat shown face up. None is a card played.
    void whatRealTablesShowIsNoPlay()
    {
        Watch w;
        w.teach(FirstTrick);
        w.teach(SecondTrick);
        w.cards.newHand(QStringLiteral("New Hand"));
        // A box over the table, then gone: the table drawn anew, with cards from
        // before that were never learned. They are no plays, nor faces to learn.
        QImage box = w.table.look();
        QPainter b(&box);
        b.fillRect(QRect(60, 10, 180, 190), QColor(0xee, 0xee, 0xe8));
        b.end();
        w.watch->look(box);
        w.table.trick = {{North, Card("7H")}, {East, Card("8H")}};
        w.watch->look(w.table.look());
        w.gathered();
        for (const QString &code : FirstTrick)
            w.lands(code);
        // The winner enlarged over its place.
        QImage enlarged = w.table.look();
        QPainter e(&enlarged);
        e.drawImage(QRect(Spot(West) - QPoint(7, 10), CardSize * 1.3), Face(Card("AC")));
        e.end();
        w.watch->look(enlarged);
        w.gathered();
        // The skat face up, two cards side by side where no seat's card rests.
        w.table.trick = {{North, Card("5C")}};
        QImage skat = w.table.felt;
        QPainter k(&skat);
        k.drawImage(QPoint(4, 150), Face(Card("3D")));
        k.drawImage(QPoint(52, 150), Face(Card("JD")));
        k.end();
        w.watch->look(skat);
        w.gathered();
        // The last trick shown again, where it lay.
        w.table.trick = {{North, Card("2C")}, {East, Card("KC")}, {South, Card("9C")}, {West, Card("AC")}};
        w.watch->look(w.table.look());
        w.gathered();
        QCOMPARE(w.entered, Cards("2C KC 9C AC"));
        QCOMPARE(w.notes, QStringList{});
        QCOMPARE(WrongFaces(w), QStringList{});
    }


    // A card that lands over another's white changes less than its whole box:
    // boxed from the edge that borders the table, its face learned to the pixel.
    void aCardOverAnothersWhiteIsBoxedToThePixel()
    {
        Watch w;
        QImage first = w.table.felt;
        QPainter p(&first);
        p.drawImage(QPoint(140, 60), Face(Card("2C"), false));
        p.end();
        w.watch->look(first);
        QCOMPARE(w.cards.play(Card("2C")), PlayRefusal::None);
        QImage second = first;
        QPainter q(&second);
        q.drawImage(QPoint(110, 60), Face(Card("KC"), false)); // its right edge over the two's white
        q.end();
        w.watch->look(second);
        QCOMPARE(w.cards.play(Card("KC")), PlayRefusal::None);
        QCOMPARE(w.faces.known(CardSize), 2);
        QCOMPARE(WrongFaces(w, false), QStringList{});
    }

    // Dummy's cards are dummy's: one seen for another seat is not entered.
    void aCardTheHoldersReasoningGivesAnotherSeatIsNotEntered()
    {
        Watch w(Game::Bridge, West);
        HandRecord hand = w.cards.hand();
        hand.contract = ParseContract(u"1NT S");
        w.cards.changeHand(hand, QStringLiteral("Contract"));
        w.teach({"2C", "9C", "KC", "AC"}); // West leads, dummy (North) follows
        w.cards.newHand(QStringLiteral("New Hand"));
        hand = w.cards.hand();
        hand.contract = ParseContract(u"1NT S");
        hand.dummyCards = Cards("KC 9C AS KS QS JS TS 9S 8S 7S 6S 5S 4S");
        w.cards.changeHand(hand, QStringLiteral("Contract"));
        w.lands("2C");
        w.lands("9C");
        w.lands("KC"); // East's turn: the king is dummy's
        QCOMPARE(w.entered, Cards("2C 9C"));
        QCOMPARE(w.notes, QStringList{"King of Clubs seen for East, but North surely holds it: not entered."});
    }

    void recordedDecksAreLearnedInOneHandAndReadInTheNext_data()
    {
        QTest::addColumn<QString>("set");
        for (const char *set : {"anglo-60", "anglo-90", "standard-60", "standard-90"})
            QTest::newRow(set) << set;
    }
    void recordedDecksAreLearnedInOneHandAndReadInTheNext()
    {
        QFETCH(QString, set);
        const Recorded recorded = Load(set);
        Watch w(Game::Hearts, West, recorded.empty);
        QCOMPARE(Play(w, recorded), QList<CardId>{});
        QCOMPARE(w.watch->known(), 5);
        const QList<CardId> played{Card("QS"), Card("KS"), Card("TH"), Card("2S"), Card("JC")};
        QCOMPARE(Play(w, recorded), played);
        QCOMPARE(w.cards.analysis().tricks.value(0).winner, North);
        // North leads before the table was seen empty, over where its last card lay.
        QCOMPARE(Play(w, recorded, true), played);
    }

    // Faces of one style or size never enter a card of another by mistake.
    void anotherDeckOrSizeIsNeverMistaken_data()
    {
        QTest::addColumn<QString>("learned");
        QTest::addColumn<QString>("shown");
        QTest::newRow("style") << "anglo-60" << "standard-60";
        QTest::newRow("style, large") << "standard-90" << "anglo-90";
        QTest::newRow("size up") << "anglo-60" << "anglo-90";
        QTest::newRow("size down") << "standard-90" << "standard-60";
    }
    void anotherDeckOrSizeIsNeverMistaken()
    {
        QFETCH(QString, learned);
        QFETCH(QString, shown);
        const Recorded first = Load(learned), then = Load(shown);
        Watch w(Game::Hearts, West, first.empty);
        Play(w, first);
        w.watch->restart();
        w.watch->look(then.empty);
        const QList<CardId> entered = Play(w, then);
        const QList<CardId> played{Card("QS"), Card("KS"), Card("TH"), Card("2S"), Card("JC")};
        for (qsizetype i = 0; i < entered.size(); ++i)
            QVERIFY2(played.contains(entered[i]), qPrintable(CardCode(entered[i])));
        // Whatever was not read is learned at the new style or size, and read from then on.
        QCOMPARE(Play(w, then), played);
    }

    void aDamagedFacesFolderIsLeftOutNotFatal()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/test-table/46x66";
        QDir().mkpath(folder);
        QFile garbage(folder + "/QS.png");
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a picture");
        garbage.close();
        QImage(10, 10, QImage::Format_RGB32).save(folder + "/KS.png"); // of another size
        Face(Card("AS")).save(folder + "/XX.png");                      // no card
        Face(Card("AS")).save(folder + "/AS.png");
        QDir().mkpath(dir.path() + "/test-table/huge");
        QFile places(folder + "/places.txt");
        QVERIFY(places.open(QIODevice::WriteOnly));
        places.write("0 0.5 0.2 3\nseven 1 2 3\n1 7.5 0.5 2\n2 left 0.5 1\n3 0.1 0.5 0\n");
        places.close();
        SeatPlaces seats;
        QVERIFY(seats.load(folder + "/places.txt"));
        QCOMPARE(seats.seatAt(QPointF(150, 44), QSizeF(300, 220), 15), std::optional<int>(North));
        for (const int seat : {East, South, West})
            QCOMPARE(seats.placeOf(seat, QSizeF(300, 220)), std::nullopt);
        LearnedFaces faces(dir.path(), "test-table");
        QCOMPARE(faces.known(CardSize), 1);
        QCOMPARE(faces.sizes(), QList<QSize>{CardSize});
    }

    void aWindowClassNeverLeavesTheFacesFolder_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "sol" << "sol";
        QTest::newRow("up") << ".." << "_.";
        QTest::newRow("path") << "../../etc/x" << "_._.._etc_x";
        QTest::newRow("hidden") << ".kpat" << "_kpat";
        QTest::newRow("empty") << "" << "unknown";
    }
    void aWindowClassNeverLeavesTheFacesFolder()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        QCOMPARE(LearnedFaces::FolderName(program), folder);
    }
};

QTEST_MAIN(TestTableWatch)
#include "tst_tablewatch.moc"
