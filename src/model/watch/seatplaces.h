#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where each seat's cards come to rest on a table, learned from the cards the
// user and the watch entered. A seat may have more than one place (tables that
// lay a trick out in playing order); a place that more than one seat uses
// tells nobody's card. Kept as parts of the area, so that it scales with the window.
class SeatPlaces {
public:
    struct Spot {
        int seat = 0;
        QPointF centre; // as a part of the area's width and height
        int count = 0;
    };

    // A card of the seat came to rest with its centre there.
    void add(int seat, QPointF centre, QSizeF area, double radius);
    // The one seat whose cards rest within the radius of a centre.
    std::optional<int> seatAt(QPointF centre, QSizeF area, double radius) const;
    // The seat's place, when all its cards rested at one.
    std::optional<QPointF> placeOf(int seat, QSizeF area) const;
    bool isEmpty() const { return m_spots.isEmpty(); }
    void clear() { m_spots.clear(); }

    // One line per place: seat, centre and count; lines that are not are left out.
    bool load(const QString &file);
    bool save(const QString &file) const;

private:
    QList<Spot> m_spots;
};
