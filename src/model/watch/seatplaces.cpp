/*
 * Learns where each seat's cards come to rest, keeping centres as fractions of the area so they
 * scale with the window. add() merges a centre into a spot of the same seat within the radius, in
 * pixels, or starts a new spot. seatAt() and placeOf() answer only when the spots leave one
 * answer. load() and save() keep the spots in a text file, one per line.
 */
#include "model/watch/seatplaces.h"
#include "model/base/diagnostics.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>

namespace {
// Compares fractional points in pixels: 0.1 apart in x on a 400 pixel wide area is 40.
double Distance(QPointF a, QPointF b, QSizeF area)
{
    return std::hypot((a.x() - b.x()) * area.width(), (a.y() - b.y()) * area.height());
}
QPointF Part(QPointF point, QSizeF area)
{
    return {point.x() / area.width(), point.y() / area.height()};
}
} // namespace

void SeatPlaces::add(int seat, QPointF centre, QSizeF area, double radius)
{
    // An empty area would divide by zero in Part.
    if (area.isEmpty())
        return;
    const QPointF part = Part(centre, area);
    // The first matching spot takes the card, even when another spot of the seat lies nearer.
    for (Spot &spot : m_spots)
        if (spot.seat == seat && Distance(spot.centre, part, area) <= radius) {
            // A running mean, so that a place settles on where the cards rest.
            spot.centre = (spot.centre * spot.count + part) / (spot.count + 1);
            // With count 3 and centre 0.5, a card at 0.7 moves it to (1.5 + 0.7) / 4 = 0.55; the
            // cap keeps every new card's weight at least 1/1001.
            spot.count = std::min(spot.count + 1, 1000);
            return;
        }
    m_spots << Spot{seat, part, 1};
}

std::optional<int> SeatPlaces::seatAt(QPointF centre, QSizeF area, double radius) const
{
    if (area.isEmpty())
        return std::nullopt;
    std::optional<int> found;
    const QPointF part = Part(centre, area);
    for (const Spot &spot : m_spots) {
        if (Distance(spot.centre, part, area) > radius)
            continue;
        // Spots of two seats within the radius make the place ambiguous.
        if (found && *found != spot.seat)
            return std::nullopt;
        found = spot.seat;
    }
    return found;
}

std::optional<QPointF> SeatPlaces::placeOf(int seat, QSizeF area) const
{
    std::optional<QPointF> place;
    for (const Spot &spot : m_spots) {
        if (spot.seat != seat)
            continue;
        // A seat with more than one spot has no single place.
        if (place)
            return std::nullopt;
        place = QPointF(spot.centre.x() * area.width(), spot.centre.y() * area.height());
    }
    return place;
}

bool SeatPlaces::load(const QString &file)
{
    // Cleared first, so a file that cannot be opened leaves no spots.
    m_spots.clear();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&in);
    while (!stream.atEnd()) {
        const QStringList words = stream.readLine().split(u' ', Qt::SkipEmptyParts);
        bool ok[4] = {};
        Spot spot;
        if (words.size() == 4) {
            spot.seat = words[0].toInt(&ok[0]);
            spot.centre = {words[1].toDouble(&ok[1]), words[2].toDouble(&ok[2])};
            spot.count = words[3].toInt(&ok[3]);
        }
        // A line without four words leaves every ok false; a seat must be 0 to 3, a count at least
        // 1, and both parts within 0 to 1.
        if (!(ok[0] && ok[1] && ok[2] && ok[3]) || spot.seat < 0 || spot.seat > 3 || spot.count < 1
            || !(spot.centre.x() >= 0 && spot.centre.x() <= 1 && spot.centre.y() >= 0 && spot.centre.y() <= 1)) {
            qCWarning(lcWatch).noquote() << "A line that is no seat's place is left out of" << file;
            continue;
        }
        m_spots << spot;
    }
    return true;
}

bool SeatPlaces::save(const QString &file) const
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream stream(&out);
    for (const Spot &spot : m_spots)
        stream << spot.seat << ' ' << spot.centre.x() << ' ' << spot.centre.y() << ' ' << spot.count << '\n';
    stream.flush();
    // The file is replaced only when the commit succeeds.
    return out.commit();
}
