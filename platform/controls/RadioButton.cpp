/*
 * Carries the checked state of a group of radio buttons sharing a parent: checking one moves the
 * tab stop, unchecks its siblings and then runs the click event.
 */
#include "RadioButton.h"

#include "core/ClassRegistry.h"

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
    // A sibling being unchecked stops here, so it neither searches the group in turn nor runs its
    // own click event.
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
    // SetChecked runs the click event itself, so calling both would run it twice.
    if (checked_)
        TWinControl::Click();
    else
        SetChecked(true);
}

void TRadioButton::HandleKey(Word key, TShiftState) {
    if (key == vk::Space) Click();
}
