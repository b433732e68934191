#include "model/watch/tablewatch.h"
#include "model/hand/cardtracker.h"
#include "model/base/diagnostics.h"
#include "model/watch/learnedfaces.h"
#include "model/games/playtexts.h"
#include "model/text/stringtable.h"
#include "model/cards/cardentry.h"

#include <QDir>
#include <QPainter>

#include <algorithm>

namespace {
// How far a face may sit from where its change suggests.
constexpr int Slack = 4;
// A card's height to width, upright: 1.4 for poker and patience decks, 1.56 for bridge and skat ones.
constexpr double TallestCard = 1.75, SquarestCard = 1.3;
// Part of a box's margin that must show a card's paper.
constexpr double PaperShare = 0.45;
// A change wider or higher than this many cards is the table drawn anew (a box
// closed over it, a new deal laid out), not cards come to rest.
constexpr double Redrawn = 2.6;

qint64 Area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

double CoveredPart(const QRect &box, const QList<QRect> &covered)
{
    qint64 inside = 0;
    for (const QRect &r : covered)
        inside += Area(r & box);
    return Area(box) ? std::min(1.0, double(inside) / double(Area(box))) : 0;
}

// The largest band of a card that a cover leaves to be seen, in the card's own
// coordinates: none when less than a fifth of it shows.
QRect VisiblePart(const QRect &card, const QRect &cover)
{
    const QRect whole(QPoint(), card.size());
    if (!cover.intersects(card))
        return whole;
    const QRect c = cover.translated(-card.topLeft()) & whole;
    const QRect bands[] = {QRect(QPoint(0, 0), QPoint(c.left() - 1, whole.bottom())),
                           QRect(QPoint(c.right() + 1, 0), whole.bottomRight()),
                           QRect(QPoint(0, 0), QPoint(whole.right(), c.top() - 1)),
                           QRect(QPoint(0, c.bottom() + 1), whole.bottomRight())};
    const QRect *best = std::max_element(std::begin(bands), std::end(bands),
                                         [](const QRect &a, const QRect &b) { return Area(a) < Area(b); });
    return Area(*best) * 5 >= Area(whole) ? *best : QRect();
}

// The face's own corners show what lies under the card: left out of every comparison.
int CornerOf(QSize card)
{
    return std::max(2, card.width() / 12);
}

// The table's own colour where it is one colour, as most card programs draw it:
// the colour of most of the area's edge. None for a felt or a picture.
std::optional<QRgb> PlainTable(const QImage &area)
{
    QHash<QRgb, int> counts;
    int edge = 0;
    const auto count = [&](int x, int y) {
        ++counts[area.pixel(x, y) & RGB_MASK];
        ++edge;
    };
    for (int x = 0; x < area.width(); ++x) {
        count(x, 0);
        count(x, area.height() - 1);
    }
    for (int y = 1; y + 1 < area.height(); ++y) {
        count(0, y);
        count(area.width() - 1, y);
    }
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    if (most == counts.cend() || *most * 10 < edge * 6)
        return std::nullopt;
    return most.key();
}

// A pixel that is not the plain table's colour, give or take dithering.
bool OffTable(QRgb p, QRgb table)
{
    return std::max({qAbs(qRed(p) - qRed(table)), qAbs(qGreen(p) - qGreen(table)), qAbs(qBlue(p) - qBlue(table))}) > 12;
}

// Part of a box's margin that shows a plain table's colour: a card's edge shows
// its paper there, a box laid where no card lies shows the table.
double TableShare(const QImage &area, const QRect &box, QRgb table)
{
    const QRect inside = box & area.rect();
    const int band = std::max(2, std::min(inside.width(), inside.height()) / 10);
    const QRect inner = inside.adjusted(band, band, -band, -band);
    int all = 0, plain = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (inner.contains(x, y))
                continue;
            ++all;
            plain += !OffTable(area.pixel(x, y), table);
        }
    return all ? double(plain) / all : 1;
}

// What lies on a plain table within a region: the box of each part that shows
// anything but the table's colour, a part's pixels joined to their neighbours.
QList<QRect> ThingsOn(const QImage &area, const QRect &region, QRgb table)
{
    const QRect inside = region & area.rect();
    const auto differs = [&](int x, int y) { return OffTable(area.pixel(x, y), table); };
    QList<bool> seen(qsizetype(inside.width()) * inside.height(), false);
    const auto at = [&](int x, int y) { return qsizetype(y - inside.top()) * inside.width() + (x - inside.left()); };
    QList<QRect> things;
    QList<QPoint> todo;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (seen[at(x, y)] || !differs(x, y))
                continue;
            QRect box(x, y, 1, 1);
            seen[at(x, y)] = true;
            todo = {QPoint(x, y)};
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                box |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint n = p + QPoint(dx, dy);
                        if (inside.contains(n) && !seen[at(n.x(), n.y())] && differs(n.x(), n.y())) {
                            seen[at(n.x(), n.y())] = true;
                            todo << n;
                        }
                    }
            }
            things << box;
        }
    return things;
}
} // namespace

QRect CornerIndex(QSize card)
{
    // Rank over suit sign, in the top left corner's outer part: a fifth of the
    // height in most decks, two fifths where the sign is drawn large (GNOME's tango).
    const int corner = CornerOf(card);
    return QRect(QPoint(corner, corner), QPoint(card.width() * 25 / 100, card.height() * 40 / 100));
}

namespace {
// Pixels of the corner indices (top left, and bottom right where most decks
// print it again) that differ between a face and the card shown with its top
// left at AT, within the part COMPARED: none for the card's own face, the suit
// sign's for a look-alike. An index less than half in the part is left out.
double IndexPixelsUnlike(const TableVision &vision, const QImage &face, const QImage &area, QPoint at,
                         const QRect &compared)
{
    const QRect index = CornerIndex(face.size());
    const QRect mirrored(QRect(QPoint(), face.size()).bottomRight() - index.bottomRight(), index.size());
    const int round = face.width() / 6;
    double pixels = 0;
    for (const QRect &part : {index & compared, mirrored & compared}) {
        if (part.width() * part.height() * 2 < index.width() * index.height())
            continue; // covered: it cannot tell
        const QImage seen = area.copy(QRect(at + part.topLeft(), part.size()));
        const QImage own = face.copy(part);
        pixels += vision.changedShare(own, seen, seen.rect()) * part.width() * part.height();
        // Not the card's outer corner, where a deck's rounding shows the table under it.
        const QRect outer = (part == (index & compared) ? QRect(QPoint(), QSize(round, round))
                                                        : QRect(part.bottomRight() - QPoint(round - 1, round - 1), QSize(round, round))
                                                              .translated(-part.topLeft())) & QRect(QPoint(), part.size());
        pixels -= vision.changedShare(own, seen, outer) * outer.width() * outer.height();
    }
    return pixels;
}
} // namespace

FaceReading ReadFace(const TableVision &vision, const QImage &area, const QRect &where, const QMap<int, QImage> &faces,
                     const QRect &visible)
{
    FaceReading reading;
    if (faces.isEmpty())
        return reading;
    const QSize size = faces.first().size();
    const int corner = CornerOf(size);
    const QRect whole(QPoint(), size);
    const QRect compared = (visible.isEmpty() ? whole : visible) & whole.adjusted(corner, corner, -corner, -corner);
    QRect inside = where & area.rect();
    if (compared.isEmpty() || inside.width() < size.width() || inside.height() < size.height())
        return reading; // cut off at the area's edge: not all of it shows
    const QRect search(inside.topLeft() + compared.topLeft(), inside.size() - size + compared.size());
    QList<CardId> cards;
    QList<QImage> parts;
    for (auto it = faces.cbegin(); it != faces.cend(); ++it) {
        cards << LearnedFaces::FromKey(it.key());
        parts << (compared == whole ? *it : it->copy(compared));
    }
    const QList<TableVision::Likeness> likes = vision.compare(area, search, parts);
    auto mismatch = [&](qsizetype i) {
        return IndexPixelsUnlike(vision, faces[LearnedFaces::Key(cards[i])], area, likes[i].at - compared.topLeft(), compared);
    };
    qsizetype best = -1;
    for (qsizetype i = 0; i < likes.size(); ++i)
        if (best < 0 || likes[i].score > likes[best].score)
            best = i;
    reading.score = likes[best].score;
    reading.box = QRect(likes[best].at - compared.topLeft(), size);
    // Look-alikes fit the whole almost as well; their corner index tells them apart.
    QList<std::pair<double, qsizetype>> alike;
    for (qsizetype i = 0; i < likes.size(); ++i)
        if (likes[i].score >= TableWatch::Accept - 0.03)
            alike.append({mismatch(i), i});
    std::sort(alike.begin(), alike.end());
    const QRect index = CornerIndex(size);
    const double slack = TableWatch::IndexSlack * index.width() * index.height();
    if (alike.isEmpty() || likes[alike[0].second].score < TableWatch::Accept || alike[0].first > slack
        || (alike.size() > 1 && alike[1].first - alike[0].first < TableWatch::IndexMargin)) {
        qCDebug(lcWatch) << "No face fits well enough:" << CardCode(cards[best]) << likes[best].score << "index"
                         << (alike.isEmpty() ? -1 : alike[0].first) << "against"
                         << (alike.size() > 1 ? alike[1].first : -1);
        return reading;
    }
    const qsizetype found = alike[0].second;
    reading.card = cards[found];
    reading.score = likes[found].score;
    reading.box = QRect(likes[found].at - compared.topLeft(), size);
    qCDebug(lcWatch) << "Seen" << CardCode(cards[found]) << likes[found].score << "index" << alike[0].first
                     << "against" << (alike.size() > 1 ? alike[1].first : -1);
    return reading;
}

TableWatch::TableWatch(CardTracker &cards, const TableVision &vision, LearnedFaces &faces, QObject *parent)
    : QObject(parent), m_cards(cards), m_vision(vision), m_faces(faces)
{
    m_plays = int(cards.hand().plays.size());
    connect(&cards, &CardTracker::handChanged, this, &TableWatch::handChanged);
    connect(&cards, &CardTracker::cardChanged, this, &TableWatch::cardChanged);
}

void TableWatch::restart()
{
    m_last = m_empty = QImage();
    m_table.clear();
    m_cardSize = QSize();
    m_places.clear();
    emit knownChanged();
}

void TableWatch::forgotten()
{
    // The faces went, and what was read from them: the cards on the table are read anew.
    m_places.clear();
    for (TableCard &card : m_table)
        if (card.fate == TableCard::Fate::Waiting)
            card.card.reset();
    m_readFor.clear();
    m_said.clear();
    emit knownChanged();
}

int TableWatch::known()
{
    if (m_cardSize.isValid())
        return m_faces.known(m_cardSize);
    int most = 0;
    for (const QSize &size : m_faces.sizes())
        most = std::max(most, m_faces.known(size));
    return most;
}

int TableWatch::waiting() const
{
    return int(m_left.size() + std::count_if(m_table.cbegin(), m_table.cend(), [](const TableCard &c) {
        return c.fate == TableCard::Fate::Waiting && !c.card;
    }));
}

QRect TableWatch::cardBox(QPoint centre) const
{
    QRect box(QPoint(), m_cardSize);
    box.moveCenter(centre);
    return box;
}

// What decides a trick must be entered before a card is checked as the play of
// a seat: Bridge's contract, a declarer where the game's type has one, the
// suit chosen with the type (Euchre's trumps, Schafkopf's called ace).
bool TableWatch::ready() const
{
    const HandRecord &hand = m_cards.hand();
    if (hand.game == Game::Bridge)
        return hand.contract.has_value();
    const GameType &type = hand.type();
    return (!type.declared || hand.skatDeclarer != NoSeat)
           && (type.choice == GameType::Choice::None || hand.suit.has_value());
}

void TableWatch::look(const QImage &area)
{
    if (m_last.isNull() || m_last.size() != area.size()) {
        // The first look is the table as it is: what lies there now is no play.
        qCDebug(lcWatch) << "The table as it is:" << area.size();
        m_last = m_empty = area;
        m_table.clear();
        if (m_cardSize.isValid())
            m_places.load(m_faces.placesFile(m_cardSize));
        return;
    }
    const QList<QRect> changes = m_vision.changes(m_last, area);
    if (changes.isEmpty())
        return;
    ++m_look;
    const QList<QRect> covered = m_vision.changes(m_empty, area);
    m_plain = PlainTable(area);
    if (!m_cardSize.isValid() && !learnCardSize(area, changes, covered)) {
        m_last = area;
        keepEmpty(area);
        return;
    }

    // What came to rest since the last look; then the cards that left the
    // table, when their trick was gathered or the game shows them otherwise
    // (raised, enlarged): either way they are gone.
    QList<TableCard> came = readCards(area, findCards(area, changes, covered));
    const auto inPlay = [](const TableCard &c) { return c.fate != TableCard::Fate::Old; };
    const bool hadCards = std::any_of(m_table.cbegin(), m_table.cend(), inPlay);
    for (qsizetype i = m_table.size() - 1; i >= 0; --i) {
        if (stillThere(area, i, came))
            continue;
        // A card shown again elsewhere (raised, moved) is the same card, where it is now.
        const auto moved = std::find_if(came.begin(), came.end(), [&](const TableCard &c) {
            if (!c.card && !m_table[i].card) // an unknown card is known by its picture
                return alike(c.face, m_table[i].face);
            return c.card && c.card == m_table[i].card;
        });
        if (moved != came.end()) {
            m_table[i].box = moved->box;
            m_table[i].face = moved->face;
            came.erase(moved);
            continue;
        }
        // Gone before the user entered it: the entry still tells its face.
        if (m_table[i].fate == TableCard::Fate::Waiting && !m_table[i].card)
            m_left.prepend(m_table[i]);
        m_table.removeAt(i);
    }
    const bool gathered = hadCards && std::none_of(m_table.cbegin(), m_table.cend(), inPlay);
    if (gathered) {
        const QList<Trick> &tricks = m_cards.analysis().tricks;
        // A trick's cards: one fewer where a player sits out (Euchre alone).
        const int trickSize = m_cards.hand().trickSize();
        if (m_cards.inGame() && !tricks.isEmpty() && tricks.last().cards.size() < trickSize) {
            // The record lacks a card of the trick that went: nothing is entered until it is there.
            m_behind = true;
            noteMissing();
        }
        // What lies on the table after its trick left came after it, wherever it lies.
        came = readCards(area, findCards(area, covered, covered));
        // Unknown cards of a trick the record has whole were no plays; in Free, a trick's worth is kept.
        if (!m_behind)
            m_left = m_cards.inGame() ? QList<TableCard>() : m_left.mid(0, std::max(1, m_cards.hand().seatCount()));
    }
    addCards(came);
    m_last = area;
    keepEmpty(area);

    // The table shows no card of a trick and the record has none open: both agree again.
    const QList<Trick> &tricks = m_cards.analysis().tricks;
    const bool recordOpen = !tricks.isEmpty() && tricks.last().cards.size() < m_cards.hand().trickSize();
    if (std::none_of(m_table.cbegin(), m_table.cend(), inPlay) && !recordOpen)
        m_inStep = true;
    settle();
    emit knownChanged();
}

// Two pictures of one card, as a game draws it each time.
bool TableWatch::alike(const QImage &a, const QImage &b) const
{
    return !a.isNull() && a.size() == b.size() && m_vision.compare(a, a.rect(), {b}).value(0).score >= Accept;
}

// A card is still there while the part of it the later cards leave shows its
// face as it came to rest: a card gathered shows the table there, one raised
// or replaced by the next trick's lead shows something else.
bool TableWatch::stillThere(const QImage &area, qsizetype index, const QList<TableCard> &came) const
{
    const TableCard &card = m_table[index];
    QRect cover;
    for (qsizetype j = index + 1; j < m_table.size(); ++j)
        cover |= m_table[j].box;
    for (const TableCard &other : came) {
        // A card that came where this one lay, all but exactly, took its place.
        if (Area(other.box & card.box) * 10 >= Area(card.box) * 8)
            return false;
        cover |= other.box;
    }
    // Kept off the later cards' edges, where their shadows fall.
    const QRect part = VisiblePart(card.box, cover.isNull() ? cover : cover.adjusted(-Slack, -Slack, Slack, Slack));
    if (part.isEmpty())
        return true; // hidden under the later ones: gone with them
    const QRect seen = part.translated(card.box.topLeft());
    if (card.face.isNull() || !area.rect().contains(seen))
        return m_vision.changedShare(m_last, area, seen) < 0.5;
    const QImage shown = area.copy(seen);
    if (m_vision.changedShare(card.face.copy(part), shown, shown.rect()) >= 0.3)
        return false;
    // The next lead laid where the card lay, of its colour, differs in little but its index.
    const double indexArea = double(Area(CornerIndex(card.face.size())));
    return IndexPixelsUnlike(m_vision, card.face, area, card.box.topLeft(), part) <= IndexSlack * indexArea;
}

// The first card seen whole tells the cards' size.
bool TableWatch::learnCardSize(const QImage &area, const QList<QRect> &regions, const QList<QRect> &covered)
{
    // On a plain table a change may hold a card that came and others that left: what lies there now.
    QList<QRect> candidates;
    for (const QRect &change : regions)
        candidates << (m_plain ? ThingsOn(area, change, *m_plain) : QList<QRect>{change});
    for (const QRect &change : std::as_const(candidates)) {
        const double tall = double(change.height()) / change.width();
        if (CoveredPart(change, covered) < 0.5 || tall < SquarestCard || tall > TallestCard || change.width() < 16
            || m_vision.paperShare(area, change) < PaperShare)
            continue;
        m_cardSize = change.size();
        // A size learned before, give or take the edge's anti-aliasing.
        const QSize near = m_faces.nearest(m_cardSize);
        if (near.isValid() && qAbs(near.width() - m_cardSize.width()) <= 3
            && qAbs(near.height() - m_cardSize.height()) <= 3)
            m_cardSize = near;
        m_places.load(m_faces.placesFile(m_cardSize));
        qCDebug(lcWatch) << "Cards on this table are" << m_cardSize;
        emit knownChanged();
        return true;
    }
    return false;
}

// Step one, find: the places where something card-sized came to lie, from the
// changes against the last look (against the bare table once a trick went). A
// card's white over another's leaves no change, so the parts of a change that
// fit within one card are that card.
QList<QRect> TableWatch::findCards(const QImage &area, const QList<QRect> &changes, const QList<QRect> &covered) const
{
    QList<QRect> places;
    for (const QRect &change : changes) {
        const auto joins = std::find_if(places.begin(), places.end(), [&](const QRect &place) {
            const QRect both = place | change;
            return both.width() <= m_cardSize.width() + 2 * Slack && both.height() <= m_cardSize.height() + 2 * Slack;
        });
        if (joins != places.end())
            *joins |= change;
        else
            places << change;
    }
    // On a plain table what left it shows the table again: a change holds cards only
    // where something lies now, and cards that lie apart are found apart. What is
    // not card-sized (a box over the table) keeps the change whole.
    if (m_plain) {
        const auto cardSized = [&](const QRect &thing) {
            return qAbs(thing.width() - m_cardSize.width()) <= Slack && qAbs(thing.height() - m_cardSize.height()) <= Slack;
        };
        const auto small = [&](const QRect &thing) {
            return thing.width() < m_cardSize.width() / 2 && thing.height() < m_cardSize.height() / 2;
        };
        QList<QRect> lying;
        for (const QRect &place : std::as_const(places)) {
            QList<QRect> things = ThingsOn(area, place, *m_plain);
            things.removeIf(small);
            if (things.isEmpty())
                continue;
            lying << (std::all_of(things.cbegin(), things.cend(), cardSized) ? things : QList<QRect>{place});
        }
        places = lying;
    }
    QList<QRect> found;
    for (const QRect &place : std::as_const(places)) {
        // A card comes to lie where the table no longer shows; a smaller change is a mark on one, or a glint.
        if (CoveredPart(place, covered) < 0.5
            || (place.width() < m_cardSize.width() / 2 && place.height() < m_cardSize.height() / 2))
            continue;
        found << place;
    }
    return found;
}

// A card's box from its change: along each side, the change ends at the card's
// edge where the table shows beyond it; where the card lies over another's
// white, its edge leaves no change, and the box reaches from the opposite edge.
// None when neither side of an axis borders the table.
std::optional<QRect> TableWatch::locate(const QImage &area, const QRect &place) const
{
    const auto table = [&](const QRect &strip) {
        return area.rect().contains(strip) && m_vision.changedShare(m_empty, area, strip) < 0.2;
    };
    const auto axis = [&](int first, int last, int size, bool before, bool after) -> std::optional<int> {
        const int extent = last - first + 1;
        if (extent == size || (qAbs(extent - size) <= 2 && before && after))
            return first - (size - extent) / 2;
        if (extent > size)
            return std::nullopt;
        if (before && !after)
            return first;
        if (after && !before)
            return last + 1 - size;
        return std::nullopt;
    };
    const int band = 2;
    const std::optional<int> x =
        axis(place.left(), place.right(), m_cardSize.width(),
             table(QRect(place.left() - band, place.top(), band, place.height())),
             table(QRect(place.right() + 1, place.top(), band, place.height())));
    const std::optional<int> y =
        axis(place.top(), place.bottom(), m_cardSize.height(),
             table(QRect(place.left(), place.top() - band, place.width(), band)),
             table(QRect(place.left(), place.bottom() + 1, place.width(), band)));
    if (!x || !y)
        return std::nullopt;
    return QRect(QPoint(*x, *y), m_cardSize);
}

// Step two, read: which card a face shows, from the face alone.
FaceReading TableWatch::readCard(const QImage &area, const QRect &where, const QRect &visible)
{
    return ReadFace(m_vision, area, where, facesAtSize(), visible);
}

// The corner reader's name for a card's face, a card of the deck in play or none.
std::optional<CardId> TableWatch::readCorner(const QImage &card, const QRect &visible) const
{
    const std::optional<CardId> named = CardFromCode(m_vision.readIndex(card, visible).code);
    if (!named || !InDeck(*named, m_cards.deck()))
        return std::nullopt;
    return named;
}

// Two witnesses: where the learned face and the corner both name a card, they
// must name the same one. A face alone names a deck the reader cannot read; a
// corner alone names a card never shown before.
std::optional<CardId> TableWatch::witnessed(std::optional<CardId> face, std::optional<CardId> corner)
{
    if (face && corner && *face != *corner) {
        note(ResString(TextId::WatchWitnessesNote).arg(CardDisplayName(*corner), CardDisplayName(*face)));
        return std::nullopt;
    }
    return face ? face : corner;
}

QMap<int, QImage> TableWatch::facesAtSize()
{
    QMap<int, QImage> faces = m_faces.faces(m_cardSize);
    if (faces.isEmpty()) {
        // Learned at another size only: compared at this one, learned anew at this one.
        const QSize other = m_faces.nearest(m_cardSize);
        if (other.isValid())
            for (auto it = m_faces.faces(other).cbegin(); it != m_faces.faces(other).cend(); ++it)
                faces.insert(it.key(), it->scaled(m_cardSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    const int deck = m_cards.deck();
    for (auto it = faces.begin(); it != faces.end();)
        it = InDeck(LearnedFaces::FromKey(it.key()), deck) ? std::next(it) : faces.erase(it);
    return faces;
}

// The cards found are read and boxed to the pixel, in the order they came.
QList<TableWatch::TableCard> TableWatch::readCards(const QImage &area, const QList<QRect> &regions)
{
    const QSize size = m_cardSize;
    // No card's paper there (a dark patch, a shadow), or on a plain table its own colour.
    const auto noCard = [&](const QRect &box) {
        return m_vision.paperShare(area, box) < PaperShare || (m_plain && TableShare(area, box, *m_plain) > 0.5);
    };
    QList<TableCard> all;
    for (const QRect &place : regions) {
        const bool redrawn = place.width() > size.width() * Redrawn || place.height() > size.height() * Redrawn;
        const bool several = place.width() > size.width() * 5 / 4 || place.height() > size.height() * 5 / 4;
        QList<TableCard> came;
        if (!several) {
            TableCard card;
            // Every box of a card that holds the change: a card's white over another's changes less than the card.
            const QRect reach = (QRect(QPoint(place.right() + 1 - size.width(), place.bottom() + 1 - size.height()),
                                       QPoint(place.left() + size.width() - 1, place.top() + size.height() - 1))
                                     .normalized()
                                 | place)
                                    .adjusted(-Slack, -Slack, Slack, Slack);
            const FaceReading reading = readCard(area, reach);
            bool exact = true;
            if (reading.card) {
                card.box = reading.box; // where its face fits, to the pixel
            } else {
                // Unknown: boxed by its outline, where the table shows beside it.
                const std::optional<QRect> box = locate(area, place);
                card.box = box.value_or(cardBox(place.center()));
                exact = box.has_value();
            }
            if (noCard(card.box))
                continue;
            // Named where its face and its corner agree, read in the box to the pixel.
            if (exact && area.rect().contains(card.box)) {
                card.face = area.copy(card.box);
                card.card = witnessed(reading.card, readCorner(card.face));
            }
            came << card;
        } else {
            // Several cards at once: the ones on top are read whole, the ones under
            // them by the band they leave, where their seats' cards rest.
            QMap<int, QImage> faces = facesAtSize();
            QRect cover;
            for (int n = 0; n < 4 && !faces.isEmpty(); ++n) {
                const FaceReading reading = ReadFace(m_vision, area, place.adjusted(-Slack, -Slack, Slack, Slack), faces, {});
                if (!reading.card)
                    break;
                faces.remove(LearnedFaces::Key(*reading.card));
                TableCard card;
                card.box = reading.box;
                card.face = area.copy(reading.box);
                card.card = witnessed(reading.card, readCorner(card.face));
                came << card;
                cover |= reading.box;
            }
            for (int seat = 0; seat < m_cards.hand().seatCount() && !m_places.isEmpty(); ++seat) {
                const std::optional<QPointF> spot = m_places.placeOf(placeOf(seat), area.size());
                if (!spot)
                    continue;
                const QRect box = cardBox(spot->toPoint());
                if (Area(box & place) < Area(box) * 6 / 10
                    || std::any_of(came.cbegin(), came.cend(), [&](const TableCard &c) { return Area(c.box & box) > Area(box) / 2; }))
                    continue;
                const QRect visible = VisiblePart(box, cover.isNull() ? cover : cover.adjusted(-Slack, -Slack, Slack, Slack));
                if (visible.isEmpty())
                    continue;
                const FaceReading reading = ReadFace(m_vision, area, box.adjusted(-Slack, -Slack, Slack, Slack), faces, visible);
                if (!reading.card && noCard(box))
                    continue;
                TableCard card;
                card.box = reading.card ? reading.box : box;
                if (reading.card) {
                    card.card = witnessed(reading.card, readCorner(area.copy(reading.box), visible));
                    faces.remove(LearnedFaces::Key(*reading.card));
                }
                came << card;
            }
            if (came.isEmpty())
                m_inStep = false; // cards it cannot tell apart: no entry is paired with them
            // Their order is the seats' when their places tell them.
            for (TableCard &card : came)
                card.ordered = came.size() == 1 || seatAt(card.box).has_value();
        }

        // Cards that came in one look lie in playing order from the seat to play,
        // when their places tell their seats.
        const int first = m_cards.analysis().toPlay;
        const int seats = std::max(1, m_cards.hand().seatCount());
        std::stable_sort(came.begin(), came.end(), [&](const TableCard &a, const TableCard &b) {
            const std::optional<int> sa = seatAt(a.box), sb = seatAt(b.box);
            if (sa && sb && first >= 0)
                return (*sa - first + seats) % seats < (*sb - first + seats) % seats;
            return false;
        });
        for (TableCard &card : came) {
            card.look = m_look;
            // A card named in a table drawn anew is what it is; one not named may be
            // any card from before, and no entry is paired with it.
            if (redrawn && !card.card) {
                card.fate = TableCard::Fate::Old;
                m_inStep = false;
            }
        }
        all << came;
    }
    return all;
}

// The cards that came go on the table; one played before and shown again is no play.
void TableWatch::addCards(const QList<TableCard> &came)
{
    // Two cards that show the same unknown picture show their backs (a skat, a hand
    // face down): no play, and nothing to learn from them. Where each face is in
    // play twice, they may be its two copies.
    const bool copies = m_cards.inGame() && m_cards.hand().row().copies > 1;
    const auto back = [&](const TableCard &card) {
        return !card.card && std::any_of(m_backs.cbegin(), m_backs.cend(), [&](const QImage &b) { return alike(card.face, b); });
    };
    QList<const TableCard *> unknown;
    for (const TableCard &c : std::as_const(m_table))
        if (!c.card && !c.face.isNull())
            unknown << &c;
    for (const TableCard &c : came)
        if (!c.card && !c.face.isNull())
            unknown << &c;
    for (qsizetype i = 0; i < unknown.size() && !copies; ++i)
        for (qsizetype j = i + 1; j < unknown.size(); ++j)
            if (!back(*unknown[i]) && alike(unknown[i]->face, unknown[j]->face))
                m_backs << unknown[i]->face;
    for (TableCard &c : m_table)
        if (back(c))
            c.fate = TableCard::Fate::Old;
    for (TableCard card : came) {
        // Shown again: where a face is in play twice, only over where it lay.
        const bool again = std::any_of(m_table.cbegin(), m_table.cend(), [&](const TableCard &c) {
            return card.card && c.card == card.card && (!copies || Area(c.box & card.box) * 2 >= Area(card.box));
        });
        const HandRecord &hand = m_cards.hand();
        const bool played = card.card && (m_cards.inGame() ? hand.unplayed(*card.card) == 0
                                                           : m_cards.state(*card.card) == CardState::Cleared);
        // Once the hand is over, whatever comes is the next hand's, played in this one or not.
        card.afterHand = m_cards.inGame() && m_cards.analysis().over;
        if (again || (played && !card.afterHand) || back(card))
            card.fate = TableCard::Fate::Old;
        qCDebug(lcWatch) << "At rest:" << (card.card ? CardCode(*card.card) : QStringLiteral("unknown")) << card.box
                         << (card.face.isNull() ? "" : "whole") << (card.fate == TableCard::Fate::Old ? "no play" : "");
        m_table << card;
    }
}

// Step three, place: the seat whose cards rest where a card lies, once known.
// Places are kept by the turn from the user's seat: a program shows the user's
// cards in one place whichever seat the deal gives the user (as Skat's do).
std::optional<int> TableWatch::seatAt(const QRect &box) const
{
    const std::optional<int> place = m_places.seatAt(box.center(), m_last.size(), m_cardSize.width() / 3.0);
    if (!place)
        return std::nullopt;
    const int seats = std::max(1, m_cards.hand().seatCount());
    return (*place + seatAtFirstPlace()) % seats;
}

// The seat whose cards rest at the first place kept: the user's, unless the
// table told otherwise this hand.
int TableWatch::seatAtFirstPlace() const
{
    return m_firstPlaceSeat.value_or(m_cards.hand().mySeat);
}

// Where the game's seats are roles that move round the table with the deal
// (Skat's Forehand leads first, by the rules), the first lead's place tells
// which seat sits where for the rest of the hand.
void TableWatch::placeSeatsByFirstLead(const QRect &box)
{
    const HandRecord &hand = m_cards.hand();
    if (!hand.plays.isEmpty() || hand.row().fixedFirstLeader == NoSeat || m_firstPlaceSeat)
        return;
    const std::optional<int> place = m_places.seatAt(box.center(), m_last.size(), m_cardSize.width() / 3.0);
    if (!place)
        return;
    const int seats = std::max(1, hand.seatCount());
    m_firstPlaceSeat = (hand.firstLeader - *place + seats) % seats;
    qCDebug(lcWatch) << "The first lead's place tells the seats: the first place is seat" << *m_firstPlaceSeat;
}

int TableWatch::placeOf(int seat) const
{
    const int seats = std::max(1, m_cards.hand().seatCount());
    return (seat - seatAtFirstPlace() % seats + seats) % seats;
}

// An entry's card rested there: where that seat's cards rest, kept at once.
void TableWatch::keepPlace(int seat, const QRect &box)
{
    if (!m_cardSize.isValid())
        return;
    m_places.add(placeOf(seat), box.center(), m_last.size(), m_cardSize.width() / 3.0);
    const QString file = m_faces.placesFile(m_cardSize);
    if (!QDir().mkpath(QFileInfo(file).path()) || !m_places.save(file))
        qCWarning(lcWatch).noquote() << "The seats' places cannot be kept in" << file;
}

// Step four, check: why a card seen cannot be the seat's play (empty: it can).
QString TableWatch::checkPlay(CardId card, int seat) const
{
    const HandRecord &hand = m_cards.hand();
    const Game game = hand.game;
    const PlayRefusal refusal = CheckPlay(hand, card, m_cards.state(card) == CardState::Marked);
    if (refusal != PlayRefusal::None)
        return RefusalText(refusal, card, game, seat);
    const Follow suit = hand.rules().follows(card);
    if (m_cards.analysis().isVoid(seat, suit))
        return ResString(TextId::WatchVoidNote).arg(CardDisplayName(card), SeatName(game, seat), FollowName(suit));
    const Holdings &holdings = m_cards.holdings();
    if (!holdings.contradiction && !holdings.canHold(card, seat)) {
        const int holder = holdings.holder(card);
        return holder == NoSeat || holder >= 4
                   ? ResString(TextId::WatchCannotHoldNote).arg(CardDisplayName(card), SeatName(game, seat))
                   : ResString(TextId::WatchHeldElsewhereNote)
                         .arg(CardDisplayName(card), SeatName(game, seat), SeatName(game, holder));
    }
    return {};
}

// Step five, enter: the cards waiting on the table, in the order they came,
// each as the play of the seat whose turn it is, once it passed the checks.
void TableWatch::settle()
{
    if (!m_entering.isEmpty())
        return;
    const bool inGame = m_cards.inGame();
    if (inGame && (!ready() || m_behind))
        return; // held until the game is set, or the record has the trick that went
    for (TableCard &card : m_table) {
        if (card.fate != TableCard::Fate::Waiting)
            continue;
        if (!card.card) {
            if (inGame)
                return; // an unknown card waits for the user; the later ones were played after it
            continue;
        }
        const CardId id = *card.card;
        if (!inGame) {
            // Free: every card seen is cleared, no seats.
            card.fate = TableCard::Fate::Entered;
            if (m_cards.state(id) == CardState::Normal) {
                m_entering << id;
                emit enter(id);
                m_entering.removeOne(id);
            }
            continue;
        }
        const int seat = m_cards.analysis().toPlay;
        if (seat < 0)
            return; // the hand is over: the next one is started on the strip
        const Game game = m_cards.hand().game;
        if (!card.ordered && std::count_if(m_table.cbegin(), m_table.cend(), [&](const TableCard &c) {
                return c.fate == TableCard::Fate::Waiting && c.look == card.look;
            }) > 1) {
            // Several came at once where no seat's place tells their order: the user says which was first.
            noteMissing();
            return;
        }
        placeSeatsByFirstLead(card.box);
        if (const std::optional<int> at = seatAt(card.box); at && *at != seat) {
            note(ResString(TextId::WatchOutOfStepNote)
                     .arg(CardDisplayName(id), SeatName(game, *at), SeatName(game, seat)));
            return;
        }
        if (const QString why = checkPlay(id, seat); !why.isEmpty()) {
            note(why);
            return;
        }
        const int index = int(m_cards.hand().plays.size());
        m_entering << id;
        card.fate = TableCard::Fate::Entered;
        const QImage face = card.face;
        emit enter(id);
        // A refused entry leaves the record as it was: the user takes over.
        if (m_entering.removeOne(id)) {
            card.fate = TableCard::Fate::Waiting;
            return;
        }
        m_readFor.insert(index, {id, face});
        // The entry may have settled the rest already.
        return settle();
    }
}

// What no card covers is the table itself.
void TableWatch::keepEmpty(const QImage &area)
{
    QImage empty = area;
    QPainter painter(&empty);
    for (const TableCard &card : std::as_const(m_table))
        painter.drawImage(card.box, m_empty, card.box);
    painter.end();
    m_empty = empty;
}

void TableWatch::handChanged()
{
    const HandRecord &hand = m_cards.hand();
    const int plays = int(hand.plays.size());
    const int before = m_plays;
    m_plays = plays;
    if (plays < before) {
        // Taken back (undo) or a new hand: a card of the table that is no longer
        // in the record is not entered again by itself.
        for (TableCard &card : m_table)
            if (card.fate == TableCard::Fate::Entered && card.card && !hand.played(*card.card))
                card.fate = TableCard::Fate::Old;
        // A new hand: what waits from the last is no card of it; what came once it was over is.
        for (TableCard &card : m_table)
            if (plays == 0 && card.fate == TableCard::Fate::Waiting && !card.afterHand)
                card.fate = TableCard::Fate::Old;
        if (plays != before - 1)
            m_readFor.clear(); // a new hand: nothing of the last is taught again
        if (plays == 0) {
            m_firstPlaceSeat.reset(); // a new deal: the roles move round
            m_behind = false;
            m_said.clear();
            m_left.clear();
        }
    } else if (plays == before + 1) {
        const CardId card = hand.plays.last();
        const QList<Trick> &tricks = m_cards.analysis().tricks;
        const int seat = tricks.last().seatOf(int(tricks.last().cards.size()) - 1, hand.seatCount());
        if (!m_entering.removeOne(card))
            userEntered(card, seat, plays - 1);
        else if (const auto it = std::find_if(m_table.cbegin(), m_table.cend(), [&](const TableCard &c) { return c.card == card; });
                 it != m_table.cend() && m_cardSize.isValid()) {
            keepPlace(seat, it->box);
        }
        // The trick that went is whole in the record again.
        if (m_behind && !tricks.isEmpty() && tricks.last().cards.size() == hand.trickSize()) {
            m_behind = false;
            m_left.clear();
        }
    }
    if (m_entering.isEmpty())
        settle();
    emit knownChanged();
}

// Free: a card cleared by the user is its entry.
void TableWatch::cardChanged(CardId card, CardState state)
{
    if (m_cards.inGame() || state != CardState::Cleared || m_entering.contains(card))
        return;
    userEntered(card, std::nullopt, -1);
    emit knownChanged();
}

// The user entered a card: the card on the table it is, learned when that is certain.
void TableWatch::userEntered(CardId card, std::optional<int> seat, int index)
{
    // Entered again after an undo: the face the watch read for that entry is this card's.
    if (const auto read = m_readFor.constFind(index); index >= 0 && read != m_readFor.cend()) {
        const auto [misread, face] = *read;
        if (misread != card) {
            // A mend only where the corner reads the user's card: an entry put in
            // before the one taken back (a card missed earlier) mends nothing.
            if (readCorner(face) != card)
                return;
            learn(card, face, misread);
            // Taken back once more and entered otherwise, it is taught again.
            m_readFor.insert(index, {card, face});
            for (TableCard &c : m_table)
                if (c.card == misread && c.fate == TableCard::Fate::Old) {
                    c.card = card;
                    c.fate = TableCard::Fate::Entered;
                }
            return;
        }
    }
    // The user was quicker than the watch: the card it had read is this one.
    for (TableCard &c : m_table)
        if (c.fate == TableCard::Fate::Waiting && c.card == card) {
            c.fate = TableCard::Fate::Entered;
            return;
        }
    QList<TableCard *> unknown;
    for (TableCard &c : m_left)
        unknown << &c;
    for (TableCard &c : m_table)
        if (c.fate == TableCard::Fate::Waiting && !c.card)
            unknown << &c;
    if (unknown.isEmpty()) {
        // Entered before its card came to rest, or never shown: what comes next is not surely this.
        m_inStep = false;
        return;
    }
    // With the places known, the entry's card is the one at its seat's place.
    TableCard *paired = unknown.first();
    if (seat)
        for (TableCard *c : unknown)
            if (seatAt(c->box) == seat) {
                paired = c;
                break;
            }
    const bool ownPlace = !seat || !seatAt(paired->box) || seatAt(paired->box) == seat;
    // Several waiting are the entries' in the order they came only when they came one look at a time.
    bool oneByOne = true;
    for (qsizetype i = 1; i < unknown.size(); ++i)
        oneByOne = oneByOne && unknown[i]->look != unknown[i - 1]->look;
    const bool certain = m_inStep && ownPlace && oneByOne && !paired->face.isNull();
    paired->card = card;
    paired->fate = TableCard::Fate::Entered;
    const QRect box = paired->box;
    const QImage face = paired->face;
    // One gone from the table is done with once paired.
    const qsizetype left = unknown.indexOf(paired);
    if (left < m_left.size())
        m_left.removeAt(left);
    if (!certain) {
        qCDebug(lcWatch) << "Not learned, not certain which card is" << CardCode(card);
        m_inStep = m_inStep && ownPlace && oneByOne;
        return;
    }
    if (seat)
        keepPlace(*seat, box);
    if (!m_faces.faces(m_cardSize).contains(LearnedFaces::Key(card)))
        learn(card, face, std::nullopt);
    // Taken back and entered otherwise, this entry's face is taught again.
    m_readFor.insert(index, {card, face});
}

// A face is kept under a card only when it fits no other learned card. A mend
// (the user's entry after an undo) moves the face the watch misread to its card.
void TableWatch::learn(CardId card, const QImage &face, std::optional<CardId> misread)
{
    if (face.isNull() || face.size() != m_cardSize)
        return;
    // The second witness: a corner that names another card keeps the face unlearned.
    if (const std::optional<CardId> corner = readCorner(face); corner && *corner != card) {
        note(ResString(TextId::WatchCornerDisagreesNote).arg(CardDisplayName(*corner), CardDisplayName(card)));
        return;
    }
    QMap<int, QImage> others = m_faces.faces(m_cardSize);
    // A card's own face is never overwritten: a game draws a card one way.
    if (const QImage own = others.take(LearnedFaces::Key(card));
        !own.isNull() && m_vision.compare(own, own.rect(), {face}).value(0).score <= 0.97)
        return;
    if (misread) {
        const QImage wrong = others.value(LearnedFaces::Key(*misread));
        if (!wrong.isNull() && m_vision.compare(wrong, wrong.rect(), {face}).value(0).score > 0.97)
            m_faces.unlearn(m_cardSize, *misread);
        others.remove(LearnedFaces::Key(*misread));
    }
    const FaceReading like = ReadFace(m_vision, face, face.rect(), others, {});
    if (like.card) {
        note(ResString(TextId::WatchLookAlikeNote).arg(CardDisplayName(*like.card), CardDisplayName(card)));
        return;
    }
    qCDebug(lcWatch) << "Learned" << CardCode(card) << "at" << m_cardSize;
    m_faces.learn(m_cardSize, card, face);
    emit knownChanged();
}

void TableWatch::note(const QString &text)
{
    qCDebug(lcWatch).noquote() << "Note:" << text;
    if (m_said.contains(text))
        return;
    m_said.insert(text);
    emit noted(text);
}

// The card the record lacks, for the user to enter: whose, and of which trick.
void TableWatch::noteMissing()
{
    const int seat = m_cards.analysis().toPlay;
    if (seat < 0)
        return;
    // The trick the record's next card belongs to, counted from one.
    const QList<Trick> &tricks = m_cards.analysis().tricks;
    const bool open = !tricks.isEmpty() && tricks.last().cards.size() < m_cards.hand().trickSize();
    note(ResString(TextId::WatchEnterCardNote)
             .arg(SeatName(m_cards.hand().game, seat))
             .arg(tricks.size() + (open ? 0 : 1)));
}
