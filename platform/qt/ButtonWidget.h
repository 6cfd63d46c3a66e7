// A flat command button: its caption when it has one; else a standard icon standing for its glyph
// (the glyph images themselves are not drawn in this first cut), or its hint as text.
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
