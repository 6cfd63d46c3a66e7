/*
 * An unchecked button is checked through SetChecked, whether the check starts from a click, Space,
 * an arrow key or a resource value. SetChecked stores the new state first, then unchecks the
 * siblings, whose own calls with false return before that step, so the calls don't bounce back.
 * The base Click comes last, when the group has settled. Arrow keys step through the group taken
 * from the parent's tab list, and the check follows the focus.
 */
#include "RadioButton.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/ShortCut.h"

KOV_REGISTER_COMPONENT(TRadioButton)

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    SetTabStop(false);
    DeclareProperty("Checked", [this](const QJsonValue& v) { SetChecked(v.toBool()); });
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    SetTabStop(checked);
    Changed(TProp::Checked);
    if (!checked) return;
    UncheckSiblings();
    if (!Loading()) TWinControl::Click();
}

void TRadioButton::UncheckSiblings() {
    if (!Parent()) return;
    for (TControl* c : Parent()->Controls()) {
        auto* other = dynamic_cast<TRadioButton*>(c);
        if (other && other != this) other->SetChecked(false);
    }
}

void TRadioButton::Click() {
    if (checked_)
        TWinControl::Click();
    else
        SetChecked(true);
}

bool TRadioButton::TakesShortCut(Word key, TShiftState shift) const {
    return TShortCut::OfCaption(Caption()).Matches(key, shift);
}

void TRadioButton::HandleKey(Word key, TShiftState shift) {
    if (shift.testFlag(TShiftFlag::ssCtrl) || shift.testFlag(TShiftFlag::ssAlt)) return;
    switch (key) {
        case vk::Space:
            Click();
            break;
        case vk::Left:
        case vk::Up:
            MoveInGroup(-1);
            break;
        case vk::Right:
        case vk::Down:
            MoveInGroup(1);
            break;
        default:
            break;
    }
}

std::vector<TRadioButton*> TRadioButton::Group() const {
    std::vector<TRadioButton*> group;
    if (!Parent()) return group;
    for (TWinControl* c : Parent()->TabList()) {
        auto* radio = dynamic_cast<TRadioButton*>(c);
        // This button is listed even when it can't take the focus, so that MoveInGroup can find
        // its own place.
        if (radio && (radio == this || radio->CanFocus())) group.push_back(radio);
    }
    return group;
}

void TRadioButton::MoveInGroup(int step) {
    const std::vector<TRadioButton*> group = Group();
    const auto at = std::find(group.begin(), group.end(), this);
    if (group.size() < 2 || at == group.end()) return;
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    // Adding count keeps the sum from going negative: in a group of 3, step -1 from index 0 gives
    // (0 - 1 + 3) % 3 = 2, the last button.
    TRadioButton* next = group[static_cast<size_t>(((at - group.begin()) + step + count) % count)];
    next->SetFocus(TFocusReason::Keyboard);
    // A handler of the focus move may have sent the focus elsewhere: only a button that got it
    // is checked.
    if (next->Focused()) next->Click();
}
