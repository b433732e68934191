/*
 * Picks a top-left point for a window of a given size next to an anchor rectangle inside an area.
 * There are four candidates (right, left, below, above), each centred along the anchor and clamped
 * into the area. The candidate that covers the least of the anchor wins, and a tie goes to the
 * side with more room.
 */
#include "model/layout/placement.h"

#include <algorithm>
#include <array>

QPoint PlaceBeside(const QRect &anchor, const QSize &size, const QRect &area)
{
    // Wholly inside the area where it fits; a window larger than the area keeps its top-left corner in it.
    const auto clampX = [&](int x) {
        // QRect::right() is left+width-1, hence the +1; the max keeps the upper bound at or above
        // the lower, as std::clamp requires.
        return std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    };
    const auto clampY = [&](int y) {
        return std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    };
    const int alongX = clampX(anchor.left() + (anchor.width() - size.width()) / 2);
    const int alongY = clampY(anchor.top() + (anchor.height() - size.height()) / 2);

    struct Side {
        QPoint place;
        int room;
    };
    const std::array<Side, 4> sides{{
        {{clampX(anchor.right() + 1), alongY}, area.right() - anchor.right()},
        {{clampX(anchor.left() - size.width()), alongY}, anchor.left() - area.left()},
        {{alongX, clampY(anchor.bottom() + 1)}, area.bottom() - anchor.bottom()},
        {{alongX, clampY(anchor.top() - size.height())}, anchor.top() - area.top()},
    }};
    const auto covered = [&](const Side &side) {
        const QRect overlap = QRect(side.place, size).intersected(anchor);
        // The overlap area is computed in long long, so large sizes cannot overflow int.
        return overlap.isEmpty() ? 0LL : 1LL * overlap.width() * overlap.height();
    };
    // When both cover and room tie, min_element keeps the first candidate in the order right,
    // left, below, above.
    const Side &best = *std::min_element(sides.begin(), sides.end(), [&](const Side &a, const Side &b) {
        const long long ca = covered(a), cb = covered(b);
        return ca != cb ? ca < cb : a.room > b.room;
    });
    return best.place;
}
