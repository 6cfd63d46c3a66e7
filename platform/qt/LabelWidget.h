// A label (and any plain control the view has no better widget for): its caption as text.
#pragma once

#include "ControlWidget.h"

class QLabel;

class TLabelWidget : public TControlWidget {
public:
    TLabelWidget(TControl& control, QWidget* parent);
    QRect PlacedRect(const QRect& layoutRect) const override;

protected:
    void ApplyText() override;
    void ApplyColor() override;
    void ApplyContent() override;
    bool ClicksOnRelease() const override { return true; }

private:
    QLabel& Label() const;
};
