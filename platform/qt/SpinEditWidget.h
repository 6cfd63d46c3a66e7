// A spin edit: the edit's line with the two spin buttons at its right. A click on a button gives
// the edit the focus, as the buttons' focus control, then spins one step.
#pragma once

#include "EditWidget.h"

class QToolButton;
class TSpinEdit;

class TSpinEditWidget : public TEditWidget {
public:
    TSpinEditWidget(TSpinEdit& spin, QWidget* parent);

    bool MousePress(QWidget& target, QMouseEvent& event) override;
    bool MouseDoubleClick(QWidget& target, QMouseEvent& event) override;
    std::vector<QWidget*> InputWidgets() const override;

private:
    bool IsButton(const QWidget& target) const;
    void Spin(bool up);

    TSpinEdit& spin_;
    QToolButton* up_;
    QToolButton* down_;
};
