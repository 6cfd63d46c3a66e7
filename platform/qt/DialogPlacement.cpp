#include "DialogPlacement.h"

#include <array>

namespace DialogPlacement {

namespace {

// Moves the rectangle inside the room as far as its size allows, the top-left corner first.
QRect SlidInto(QRect rect, const QRect& room) {
    rect.moveLeft(qMax(room.left(), qMin(rect.left(), room.right() + 1 - rect.width())));
    rect.moveTop(qMax(room.top(), qMin(rect.top(), room.bottom() + 1 - rect.height())));
    return rect;
}

int CoveredArea(const QRect& rect, const QRect& anchor) {
    const QRect covered = rect.intersected(anchor);
    return covered.isEmpty() ? 0 : covered.width() * covered.height();
}

}  // namespace

QPoint Beside(const QSize& frame, const QRect& anchor, const QRect& room) {
    const std::array<QPoint, 4> tries{{
        {anchor.right() + 1 + kGap, anchor.top()},
        {anchor.left() - kGap - frame.width(), anchor.top()},
        {anchor.left(), anchor.bottom() + 1 + kGap},
        {anchor.left(), anchor.top() - kGap - frame.height()},
    }};
    QRect best;
    for (const QPoint& at : tries) {
        // Only the edge along the anchor slides; a try that must cross the anchor to fit fails.
        const QRect placed = SlidInto(QRect(at, frame), room);
        if (CoveredArea(placed, anchor) == 0) return placed.topLeft();
        if (best.isNull() || CoveredArea(placed, anchor) < CoveredArea(best, anchor)) best = placed;
    }
    return best.topLeft();
}

}  // namespace DialogPlacement
