// A container with an inner and an outer bevel and an optional caption. Not a tab stop itself;
// the focus passes through it to its controls, and it gets OnEnter/OnExit as they are entered
// and left.
#pragma once

#include "ControlTypes.h"
#include "core/WinControl.h"

class TPanel : public TWinControl {
    KOV_CLASS(TPanel)
public:
    explicit TPanel(TComponent* owner);

    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel bevel);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    // The 3-D look of the bevels (off draws them flat).
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v);

private:
    void SetLook(int& field, int value);

    TPanelBevel bevelInner_ = TPanelBevel::bvNone;
    TPanelBevel bevelOuter_ = TPanelBevel::bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    bool ctl3D_ = true;
};
