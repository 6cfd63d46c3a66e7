// A bevel: a sunk or raised box, frame or line.
#pragma once

#include "ControlWidget.h"

class QPainter;
class TBevel;

class TBevelWidget : public TControlWidget {
public:
    TBevelWidget(TBevel& bevel, QWidget* parent);

protected:
    // A bevel draws lines only; what lies under it shows through.
    void ApplyColor() override {}

private:
    void Paint(QPainter& painter, const QRect& rect) const;

    TBevel& bevel_;
};
