// A radio button: caption and check mark from the layer. A press focuses it, a release clicks it;
// the layer checks it and unchecks its siblings, and moves through the group on the arrows. The
// caption's accelerator is underlined, but the layer, not Qt, acts on it. The focused button
// shows the desktop style's focus frame, however the focus came to it, and a screen reader finds
// a radio button, checked or not.
#pragma once

#include "ControlWidget.h"

class QRadioButton;

class TRadioWidget : public TControlWidget {
public:
    TRadioWidget(TControl& control, QWidget* parent);

protected:
    void ApplyText() override;
    void ApplyChecked() override;
    bool FocusesOnPress() const override { return true; }
    bool ClicksOnRelease() const override { return true; }

private:
    QRadioButton& Radio() const;
};
