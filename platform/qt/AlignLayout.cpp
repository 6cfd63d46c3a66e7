/*
 * Computes rectangles only and moves no control. Arrange first gives every child its design
 * bounds, then goes over the children once per alignment kind; TakeStrip gives each visible
 * aligned child its rectangle and shrinks the free one they share, so earlier strips limit what
 * later children get.
 */
#include "AlignLayout.h"

#include <array>

#include "core/Control.h"
#include "core/WinControl.h"

namespace AlignLayout {

namespace {

// Cuts the child's strip off the free rectangle and returns the strip.
QRect TakeStrip(QRect& free, const TControl& child) {
    QRect strip = free;
    switch (child.Align()) {
        case TAlign::alTop:
            strip.setHeight(qMin(child.Height(), free.height()));
            // QRect's bottom() is the last row inside: a child 20 high in a free area from 0 ends
            // at 19, and free then starts at 20.
            free.setTop(strip.bottom() + 1);
            break;
        case TAlign::alBottom:
            strip.setTop(free.bottom() + 1 - qMin(child.Height(), free.height()));
            free.setBottom(strip.top() - 1);
            break;
        case TAlign::alLeft:
            strip.setWidth(qMin(child.Width(), free.width()));
            free.setLeft(strip.right() + 1);
            break;
        case TAlign::alRight:
            strip.setLeft(free.right() + 1 - qMin(child.Width(), free.width()));
            free.setRight(strip.left() - 1);
            break;
        // Nothing is cut off here, so several alClient children all get the same rectangle.
        case TAlign::alClient:
        case TAlign::alNone:
            break;
    }
    return strip;
}

}  // namespace

std::vector<TPlacement> Arrange(const TWinControl& container, const QRect& client) {
    std::vector<TPlacement> placements;
    for (TControl* child : container.Controls())
        placements.push_back(
            {child, QRect(child->Left(), child->Top(), child->Width(), child->Height())});

    QRect free = client;
    constexpr std::array<TAlign, 5> kOrder{TAlign::alTop, TAlign::alBottom, TAlign::alLeft,
                                           TAlign::alRight, TAlign::alClient};
    for (TAlign kind : kOrder)
        for (TPlacement& p : placements)
            if (p.control->Align() == kind && p.control->Visible())
                p.rect = TakeStrip(free, *p.control);
    return placements;
}

}  // namespace AlignLayout
