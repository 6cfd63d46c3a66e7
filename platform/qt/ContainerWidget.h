// A container that draws nothing but its background (a tab sheet, or a windowed control the
// view has no better widget for); its children are placed inside it.
#pragma once

#include "ControlWidget.h"

class TContainerWidget : public TControlWidget {
public:
    TContainerWidget(TControl& control, QWidget* parent);
};
