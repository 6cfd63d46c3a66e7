// A radio button: checking one unchecks the other radio buttons of the same parent. As in VCL,
// a checked radio button is its group's tab stop and the others are not, and every check, by the
// user or from code, runs OnClick (not while the form loads). Space clicks the focused button.
#pragma once

#include "core/WinControl.h"

class TRadioButton : public TWinControl {
    KOV_CLASS(TRadioButton)
public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    // The user's click: checks the button (which runs OnClick); a click on a checked button
    // changes nothing and still runs OnClick.
    void Click() override;
    void HandleKey(Word key, TShiftState shift) override;

private:
    void UncheckSiblings();

    bool checked_ = false;
};
