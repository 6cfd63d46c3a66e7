// A captioned frame around related controls. Not a tab stop; the caption is the control's
// Caption.
#pragma once

#include "core/WinControl.h"

class TGroupBox : public TWinControl {
    KOV_CLASS(TGroupBox)
public:
    explicit TGroupBox(TComponent* owner);
};
