// A drawn frame or line that groups controls visually; it holds nothing and takes no focus.
#pragma once

#include "ControlTypes.h"
#include "core/Control.h"

class TBevel : public TControl {
    KOV_CLASS(TBevel)
public:
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle style);

private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};
