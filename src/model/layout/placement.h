#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of the given outer size opens beside another window (the
// anchor, its outer rectangle) inside a screen's available area: on the side
// with the most room, centred along the anchor and wholly inside the area;
// where no side has room enough, where it covers the least of the anchor.
QPoint PlaceBeside(const QRect &anchor, const QSize &size, const QRect &area);
