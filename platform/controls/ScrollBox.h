// A container that scrolls its controls into view. Not a tab stop; its OnExit runs when the
// focus leaves the last of its controls for a control outside it.
#pragma once

#include "ControlTypes.h"
#include "core/WinControl.h"

class TScrollBox : public TWinControl {
    KOV_CLASS(TScrollBox)
public:
    explicit TScrollBox(TComponent* owner);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

private:
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};
