// Where a dialog opens: beside what the user is working on (the focused control: a month, a
// field), so that it stays in sight, and wholly inside the screen's room. Tried in turn: to the
// right of it, to the left, below, above, each aligned with its near edge and slid along that
// edge to stay in the room; the first that fits wins. When none fits, the dialog goes where it
// covers least of it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace DialogPlacement {

// The gap kept between the dialog's frame and the anchor.
constexpr int kGap = 8;

// The top-left corner of a frame of that size; anchor and room in screen coordinates.
QPoint Beside(const QSize& frame, const QRect& anchor, const QRect& room);

}  // namespace DialogPlacement
