// A panel: its bevels as a frame, its caption centred, its children inside the client rectangle
// that the bevels and the border width leave.
#pragma once

#include "ControlWidget.h"

class QLabel;
class TPanel;

class TPanelWidget : public TControlWidget {
public:
    TPanelWidget(TPanel& panel, QWidget* parent);
    QRect ClientRect() const override;

protected:
    void ApplyText() override;
    void ApplyContent() override;

private:
    QLabel& Frame() const;

    TPanel& panel_;
};
