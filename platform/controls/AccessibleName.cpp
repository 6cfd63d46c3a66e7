#include "AccessibleName.h"

#include "GroupBox.h"
#include "Label.h"
#include "core/WinControl.h"

namespace {

// How far above a control the top of a label over it may be: a line of the forms' 8-point text
// and a gap. Labels that size themselves to their text have no size in the layer, only a place.
constexpr int kLabelAboveReach = 20;
// How far to the left of a control a label over it may start.
constexpr int kLabelAboveIndent = 4;

// A label beside a control, to its left, has its middle within the control's height and ends
// before it; a label without a size (one that sizes itself to its text) has no known end.
bool LeftOf(const TControl& label, const TControl& control) {
    const int middle = label.Top() + label.Height() / 2;
    return label.Width() > 0 && middle >= control.Top() &&
           middle < control.Top() + control.Height() &&
           label.Left() + label.Width() <= control.Left() + 1;
}

bool SameRow(const TControl& a, const TControl& b) {
    return a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

// The label that names a control standing in the same container: its FocusControl label first,
// then the nearest label to its left on its row with no other control in between, then one just
// above it.
const TLabel* LabelOf(const TControl& control) {
    const TWinControl* parent = control.Parent();
    if (!parent) return nullptr;
    const TLabel* left = nullptr;
    const TLabel* above = nullptr;
    for (const TControl* sibling : parent->Controls()) {
        const auto* label = dynamic_cast<const TLabel*>(sibling);
        if (!label || label->OwnName().isEmpty()) continue;
        if (label->FocusControl() == &control) return label;
        if (LeftOf(*label, control) &&
            (!left || label->Left() + label->Width() > left->Left() + left->Width()))
            left = label;
        if (label->Top() < control.Top() && control.Top() - label->Top() <= kLabelAboveReach &&
            label->Left() >= control.Left() - kLabelAboveIndent &&
            label->Left() < control.Left() + control.Width())
            above = label;
    }
    if (left)
        for (const TControl* sibling : parent->Controls())
            if (sibling != &control && sibling != left && sibling->IsWinControl() &&
                SameRow(*sibling, control) && sibling->Left() >= left->Left() + left->Width() &&
                sibling->Left() < control.Left())
                left = nullptr;
    return left ? left : above;
}

}  // namespace

QString AccessibleNameOf(const TControl& control) {
    if (!control.AccessibleName().isEmpty()) return control.AccessibleName();
    const QString own = control.OwnName();
    if (!own.isEmpty()) return own;
    if (const TLabel* label = LabelOf(control)) return label->OwnName();
    for (const TWinControl* c = control.Parent(); c; c = c->Parent())
        if (const auto* group = dynamic_cast<const TGroupBox*>(c))
            if (!group->OwnName().isEmpty()) return group->OwnName();
    return control.Hint();
}
