// A flat command button: its caption, or its hint when it has none (the glyph images are not
// drawn in this first cut).
#pragma once

#include "ControlWidget.h"

class QToolButton;

class TButtonWidget : public TControlWidget {
public:
    TButtonWidget(TControl& control, QWidget* parent);

protected:
    void ApplyText() override;
    void ApplyHint() override;
    void ApplyContent() override;
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Button; }
    QPalette::ColorRole ForegroundRole() const override { return QPalette::ButtonText; }
    bool ClicksOnRelease() const override { return true; }
    // A second quick click is one more click, as on any button.
    void DoubleClicked(QWidget& target, QMouseEvent& event) override;

private:
    QToolButton& Button() const;
};
