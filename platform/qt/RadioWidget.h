// A radio button: caption and check mark from the layer. A press focuses it, a release clicks it;
// the layer checks it and unchecks its siblings.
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
