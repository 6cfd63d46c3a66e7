// Where the children of a container stand. Aligned children take strips of the client rectangle:
// first every alTop child, then alBottom, alLeft, alRight, each kind in the order the children were
// parented, and alClient children the rest; hidden children take no room. Other children keep their
// design bounds (Left, Top, Width, Height relative to the container).
#pragma once

#include <QRect>
#include <vector>

class TControl;
class TWinControl;

namespace AlignLayout {

struct TPlacement {
    TControl* control;
    QRect rect;
    // How much larger than designed the control is drawn, its text included (a scroll box that
    // spreads its children over more room draws them larger).
    double zoom = 1.0;
};

// Every child of the container, in the order they were parented.
std::vector<TPlacement> Arrange(const TWinControl& container, const QRect& client);

}  // namespace AlignLayout
