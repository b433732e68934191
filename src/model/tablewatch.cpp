#include "model/tablewatch.h"
#include "model/cardtracker.h"
#include "model/diagnostics.h"
#include "model/facebook.h"

#include <QPainter>

#include <algorithm>

namespace {
// How far a face may sit from where its change suggests.
constexpr int Slack = 4;
// A card's height to width, upright: 1.4 for poker and patience decks, 1.56 for bridge and skat ones.
constexpr double TallestCard = 1.75, SquarestCard = 1.3;
// Part of a box's margin that must show a card's paper.
constexpr double PaperShare = 0.45;
// Below this part of its box unlike the table, a card has left it (its rounded
// corners show the table even while it lies there).
constexpr double StillThere = 0.85;

qint64 Area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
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

double CoveredPart(const QRect &box, const QList<QRect> &covered)
{
    qint64 inside = 0;
    for (const QRect &r : covered)
        inside += Area(r & box);
    return Area(box) ? std::min(1.0, double(inside) / double(Area(box))) : 0;
}
} // namespace

TableWatch::TableWatch(CardTracker &cards, const TableVision &vision, FaceBook &faces, QObject *parent)
    : QObject(parent), m_cards(cards), m_vision(vision), m_faces(faces)
{
    m_plays = int(cards.hand().plays.size());
    connect(&cards, &CardTracker::handChanged, this, &TableWatch::handChanged);
}

void TableWatch::restart()
{
    m_last = m_empty = QImage();
    m_onTable.clear();
    m_cardSize = QSize();
    // Laid out anew: its cards come to rest elsewhere.
    m_landingSum = {};
    m_landings = {};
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

// Where the next card goes in the record: its trick, and its place there.
TableWatch::Place TableWatch::next() const
{
    const QList<Trick> &tricks = m_cards.analysis().tricks;
    const int seats = m_cards.hand().seatCount();
    if (tricks.isEmpty())
        return {0, 0};
    const int last = int(tricks.size()) - 1;
    const int inLast = int(tricks.last().cards.size());
    return inLast < seats ? Place{last, inLast} : Place{last + 1, 0};
}

void TableWatch::look(const QImage &area)
{
    if (m_last.isNull() || m_last.size() != area.size()) {
        // The first look is the table as it is: what lies there now is no play,
        // and the cards of the trick open in the record are taken to be there.
        m_last = m_empty = area;
        m_onTable.clear();
        const Place open = next();
        m_trick = open.first;
        m_shown = open.second;
        return;
    }
    QList<QRect> changes = m_vision.changes(m_last, area);
    if (changes.isEmpty())
        return;
    const QList<QRect> covered = m_vision.changes(m_empty, area);

    // Cards leave the table only when their trick is gathered; a whole trick
    // changes only so. The winner may lead the next card in the same look, on
    // one of the places the trick left.
    const int seats = m_cards.hand().seatCount();
    // A card still there, however covered by the later ones of its trick, leaves
    // no pixel of its box to the table; one gone shows the table around whatever came.
    const auto gone = std::count_if(m_onTable.cbegin(), m_onTable.cend(), [&](const QRect &box) {
        return m_vision.changedShare(m_empty, area, box) < StillThere;
    });
    const bool gathered = !m_onTable.isEmpty() && gone * 2 >= m_onTable.size();
    // What lies on the table after its trick left came after it.
    if (gathered)
        changes = covered;

    // The first card on the table tells the cards' size.
    for (const QRect &change : changes) {
        if (m_cardSize.isValid())
            break;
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
        qCDebug(lcWatch) << "Cards on this table are" << m_cardSize;
        emit knownChanged();
    }
    if (!m_cardSize.isValid()) {
        m_last = area;
        return keepEmpty(area, m_onTable);
    }

    // A card's white over another's leaves no change: the parts it left that
    // fit within one card are that card.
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

    m_last = area;
    const std::optional<QRect> spot = nextSpot(gathered);
    m_entering.clear();
    if (gathered) {
        const QList<Trick> &tricks = m_cards.analysis().tricks;
        if (m_trick >= 0 && m_trick < tricks.size() && tricks[m_trick].cards.size() < seats)
            emit noted(Note::CardNotSeen);
        m_onTable.clear();
        m_shown = 0;
        // The record knows which trick comes next when the table's count went astray.
        const bool lastOpen = !tricks.isEmpty() && tricks.last().cards.size() < seats;
        m_trick = std::max(m_trick + 1, int(tricks.size()) - (lastOpen ? 1 : 0));
    }

    for (const QRect &change : std::as_const(places)) {
        qCDebug(lcWatch) << "Changed" << change << "covered" << CoveredPart(change, covered);
        // A card comes to lie where the table no longer shows, and shows its paper.
        if (CoveredPart(change, covered) < 0.5)
            continue;
        if (change.width() < m_cardSize.width() / 2 && change.height() < m_cardSize.height() / 2)
            continue; // too small for a card: a mark on one, a glint
        const bool several = change.width() > m_cardSize.width() * 5 / 4 || change.height() > m_cardSize.height() * 5 / 4;
        if (!several) {
            // The next card comes to rest where its seat's cards do: anything else is no play.
            if (spot && !spot->contains(change))
                continue;
            if (m_vision.paperShare(area, cardBox(change.center())) >= PaperShare)
                arrived(area, change);
            continue;
        }
        // Several cards at once: in playing order from the seat to play, each where
        // that seat's cards came to lie before.
        const int seats = m_cards.hand().seatCount();
        const int first = m_cards.analysis().toPlay;
        QList<QRect> spots;
        for (int i = 0; first >= 0 && i < seats; ++i) {
            const std::optional<QRect> spot = landing((first + i) % seats);
            if (!spot || Area(*spot & change) < Area(*spot) * 6 / 10)
                break;
            spots << *spot;
        }
        // Each is read by the part the later ones leave uncovered; a card half
        // hidden is no face to learn, so only known ones count.
        for (qsizetype i = 0; i < spots.size(); ++i) {
            QRect cover;
            for (qsizetype j = i + 1; j < spots.size(); ++j)
                cover |= spots[j];
            // Kept off the cover's edge by the slack the places are known to.
            const QRect part = VisiblePart(spots[i], cover.isNull() ? cover : cover.adjusted(-Slack, -Slack, Slack, Slack));
            const bool whole = part.size() == m_cardSize;
            if (m_vision.paperShare(area, spots[i]) < PaperShare
                || !arrived(area, spots[i].adjusted(-Slack, -Slack, Slack, Slack),
                            whole ? std::nullopt : std::optional(part)))
                break;
        }
    }

    // Cards not made out (several at once before their places were known) are
    // no table either.
    QList<QRect> cards = m_onTable;
    for (const QRect &box : covered)
        if (m_vision.paperShare(area, box) >= PaperShare)
            cards << box;
    keepEmpty(area, cards);
    catchUp();
}

// The seat whose card the next one on the table is, when the record tells.
std::optional<int> TableWatch::nextSeat(bool gathered) const
{
    const QList<Trick> &tricks = m_cards.analysis().tricks;
    const int seats = m_cards.hand().seatCount();
    const Place place = gathered ? Place{m_trick + 1, 0} : Place{m_trick, m_shown + int(m_onTable.size())};
    if (place.first >= 0 && place.first < tricks.size() && place.second < tricks[place.first].cards.size())
        return tricks[place.first].seatOf(place.second, seats);
    if (place == next() && m_cards.analysis().toPlay >= 0)
        return m_cards.analysis().toPlay;
    return std::nullopt;
}

// Where the next card comes to rest, once its seat's cards were seen there.
std::optional<QRect> TableWatch::nextSpot(bool gathered) const
{
    const std::optional<int> seat = nextSeat(gathered);
    const std::optional<QRect> spot = seat ? landing(*seat) : std::nullopt;
    const int near = m_cardSize.width() / 3;
    return spot ? std::optional(spot->adjusted(-near, -near, near, near)) : std::nullopt;
}

// What no card covers is the table itself.
void TableWatch::keepEmpty(const QImage &area, const QList<QRect> &cards)
{
    QImage empty = area;
    QPainter painter(&empty);
    for (const QRect &box : cards)
        painter.drawImage(box, m_empty, box);
    painter.end();
    m_empty = empty;
}

QRect TableWatch::cardBox(QPoint centre) const
{
    QRect box(QPoint(), m_cardSize);
    box.moveCenter(centre);
    return box;
}

// A card came where its change is: on top, so all of it shows. Where the
// change is smaller than a card (its edge over one alike), the card is searched
// for around it, and its face is not learned.
bool TableWatch::arrived(const QImage &area, QRect change, std::optional<QRect> part)
{

    const QSize size = m_cardSize;
    const bool whole = qAbs(change.width() - size.width()) <= 2 * Slack
                       && qAbs(change.height() - size.height()) <= 2 * Slack;
    QRect box = whole ? cardBox(change.center())
                      : QRect(QPoint(change.right() + 1 - size.width(), change.bottom() + 1 - size.height()),
                              QPoint(change.left() + size.width() - 1, change.top() + size.height() - 1));
    box |= cardBox(box.center());
    const int seats = m_cards.hand().seatCount();
    if (m_shown + m_onTable.size() >= seats) {
        // A full trick and another card: the trick went and the next came in one look.
        m_onTable.clear();
        m_shown = 0;
        ++m_trick;
    }
    const Place place{m_trick, m_shown + int(m_onTable.size())};
    Seen seen;
    bool shownAgain = false;
    if (!part || !part->isEmpty())
        seen.match = identify(area, box, part.value_or(QRect(QPoint(), size)), &shownAgain);
    if (shownAgain)
        return false;
    if (!seen.match)
        box = cardBox(change.center());
    // Only a face seen whole is learned; one half covered still counts as a card.
    if ((whole && !part) || seen.match)
        seen.face = area.copy(box);
    seen.box = box;
    m_onTable << box;
    // The faces of the trick before stay, so that a card taken back there is still taught.
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = it.key().first < m_trick - 1 ? m_seen.erase(it) : std::next(it);

    const QList<Trick> &tricks = m_cards.analysis().tricks;
    if (place.first < tricks.size() && place.second < tricks[place.first].cards.size()) {
        // Entered already, by the user: the face is that card.
        const CardId card = tricks[place.first].cards[place.second];
        seen.entered = true;
        if (seen.match != card)
            learn(card, seen);
        seen.match = card;
    } else if (!seen.match) {
        qCDebug(lcWatch) << "A face at" << box << "is left to the user";
    }
    m_seen.insert(place, seen);
    return true;
}

std::optional<CardId> TableWatch::identify(const QImage &area, QRect &box, const QRect &part, bool *shownAgain)
{
    QMap<int, QImage> faces = m_faces.faces(m_cardSize);
    if (faces.isEmpty()) {
        // Learned at another size only: compared at this one, learned anew at this one.
        const QSize other = m_faces.nearest(m_cardSize);
        if (!other.isValid())
            return std::nullopt;
        faces = m_faces.faces(other);
        for (QImage &face : faces)
            face = face.scaled(m_cardSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // A card's rounded corners show what lies under it, which differs from look
    // to look: only the face within them is compared.
    const int corner = std::max(2, m_cardSize.width() / 12);
    const QRect compared = part & QRect(QPoint(), m_cardSize).adjusted(corner, corner, -corner, -corner);
    if (compared.isEmpty())
        return std::nullopt;
    QList<CardId> cards;
    QList<QImage> images;
    const HandRecord &hand = m_cards.hand();
    const int deck = m_cards.deck();
    if (m_parts.size() > 1024)
        m_parts.clear();
    for (auto it = faces.cbegin(); it != faces.cend(); ++it) {
        const CardId card = FaceBook::FromKey(it.key());
        if (InDeck(card, deck) && !hand.skat.contains(card)) {
            cards << card;
            // The same part of the same face is the same picture, look after look.
            QImage &part = m_parts[{it->cacheKey(), compared}];
            if (part.isNull())
                part = it->copy(compared);
            images << part;
        }
    }
    if (cards.isEmpty())
        return std::nullopt;
    QRect where = box.adjusted(-Slack, -Slack, Slack, Slack) & area.rect();
    if (where.width() < m_cardSize.width() || where.height() < m_cardSize.height())
        return std::nullopt; // cut off at the area's edge: not all of it shows
    where = QRect(where.topLeft() + compared.topLeft(), where.size() - m_cardSize + compared.size());
    const QList<TableVision::Likeness> likes = m_vision.compare(area, where, images);
    qsizetype best = 0;
    for (qsizetype i = 1; i < likes.size(); ++i)
        if (likes[i].score > likes[best].score)
            best = i;
    double second = -1;
    for (qsizetype i = 0; i < likes.size(); ++i)
        if (i != best)
            second = std::max(second, likes[i].score);
    if (likes[best].score < Accept || likes[best].score - second < Margin) {
        qCDebug(lcWatch) << "No face fits well enough:" << CardCode(cards[best]) << likes[best].score << "against"
                         << second;
        return std::nullopt;
    }
    qCDebug(lcWatch) << "Seen" << CardCode(cards[best]) << likes[best].score << "against" << second;
    box = QRect(likes[best].at - compared.topLeft(), m_cardSize);
    // A card played before, shown again or moved: no play, and no face to learn.
    if (hand.played(cards[best]) && shownAgain)
        *shownAgain = true;
    return hand.played(cards[best]) ? std::nullopt : std::optional(cards[best]);
}

void TableWatch::learn(CardId card, const Seen &seen)
{
    if (seen.face.isNull() || seen.face.size() != m_cardSize)
        return;
    if (seen.match && *seen.match != card) {
        // Taught wrong before: the face it was taken for goes if it is this very picture.
        const QImage wrong = m_faces.faces(m_cardSize).value(FaceBook::Key(*seen.match));
        if (!wrong.isNull()) {
            const QList<TableVision::Likeness> same = m_vision.compare(wrong, wrong.rect(), {seen.face});
            if (same.value(0).score > 0.97)
                m_faces.unlearn(m_cardSize, *seen.match);
        }
    }
    qCDebug(lcWatch) << "Learned" << CardCode(card) << "at" << m_cardSize;
    m_faces.learn(m_cardSize, card, seen.face);
    emit knownChanged();
}

// Cards seen on the table and known, entered in the order they were played
// once every card before them is in the record.
void TableWatch::catchUp()
{
    for (;;) {
        const auto found = m_seen.find(next());
        if (found == m_seen.end() || found->entered || !found->match || !m_entering.isEmpty())
            return;
        found->entered = true;
        m_entering << *found->match;
        emit enter(*found->match);
        // A refused entry leaves the record as it was: the user takes over.
        if (m_entering.removeOne(*found->match))
            return;
    }
}

void TableWatch::handChanged()
{
    const HandRecord &hand = m_cards.hand();
    const int plays = int(hand.plays.size());
    const bool added = plays == m_plays + 1;
    m_plays = plays;
    if (plays == 0) {
        // A new hand: its first trick is the next on the table.
        m_seen.clear();
        m_onTable.clear();
        m_trick = m_shown = 0;
        return;
    }
    if (!added)
        return;
    const QList<Trick> &tricks = m_cards.analysis().tricks;
    const Place place{int(tricks.size()) - 1, int(tricks.last().cards.size()) - 1};
    const CardId card = hand.plays.last();
    const int seat = tricks.last().seatOf(place.second, hand.seatCount());
    const auto found = m_seen.find(place);
    if (m_entering.removeOne(card)) {
        // The watch's own entry.
    } else if (found != m_seen.end() && found->match != card) {
        // The user entered the card of a face seen there: learned, or taught again.
        learn(card, *found);
        found->match = card;
    }
    if (found != m_seen.end()) {
        found->entered = true;
        if (seat >= 0 && seat < 4) {
            m_landingSum[seat] += found->box.center();
            ++m_landings[seat];
        }
    }
    if (m_entering.isEmpty())
        catchUp();
}

std::optional<QRect> TableWatch::landing(int seat) const
{
    if (seat < 0 || seat >= 4 || m_landings[seat] == 0)
        return std::nullopt;
    return cardBox((m_landingSum[seat] / m_landings[seat]).toPoint());
}
