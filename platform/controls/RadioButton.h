// A radio button: checking one unchecks the other radio buttons of the same parent, its group. As
// in VCL, a checked radio button is its group's tab stop and the others are not, so that Tab
// enters a group at its checked button, and every check, by the user or from code, runs OnClick
// (not while the form loads). The keys of a desktop's radio group: Space checks the focused
// button; Left and Up, Right and Down move the focus to the previous, next button of the group,
// wrapping round, and check it; the caption's accelerator (Alt+I for "&Incluir") focuses and
// checks it.
#pragma once

#include <vector>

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
    bool TakesShortCut(Word key, TShiftState shift) const override;
    void HandleKey(Word key, TShiftState shift) override;

private:
    void UncheckSiblings();
    // The radio buttons of the group that can take the focus, in tab order.
    std::vector<TRadioButton*> Group() const;
    // Focuses and checks the button `step` places away in the group.
    void MoveInGroup(int step);

    bool checked_ = false;
};
