// A group box: a frame with the caption as its title; children stand in its coordinates, the
// aligned ones below the title.
#pragma once

#include "ControlWidget.h"

class TGroupBoxWidget : public TControlWidget {
public:
    TGroupBoxWidget(TControl& control, QWidget* parent);
    QRect ClientRect() const override;

protected:
    void ApplyText() override;
};
