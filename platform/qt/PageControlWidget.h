// A page control: a tab strip of the sheets whose tab shows (none at all when every tab is
// hidden) over the area where the active sheet stands. A click on a tab makes its sheet active.
#pragma once

#include "ControlWidget.h"

class QTabBar;
class TPageControl;

class TPageControlWidget : public TControlWidget {
public:
    TPageControlWidget(TPageControl& pages, QWidget* parent);

    QRect ClientRect() const override;
    std::vector<AlignLayout::TPlacement> PlaceChildren() const override;
    std::vector<QWidget*> InputWidgets() const override;
    bool MousePress(QWidget& target, QMouseEvent& event) override;
    void Placed() override;

protected:
    void ApplyContent() override;

private:
    TPageControl& pages_;
    QTabBar* tabs_;
};
