// A scroll box: its children stand on a content widget that grows to hold them all, inside a
// scroll area; aligned children share the visible part.
#pragma once

#include "ControlWidget.h"

class QScrollArea;
class TScrollBox;

class TScrollBoxWidget : public TControlWidget {
public:
    TScrollBoxWidget(TScrollBox& box, QWidget* parent);

    QWidget* Content() const override { return content_; }
    QRect ClientRect() const override;
    void FitContent(const std::vector<AlignLayout::TPlacement>& placements) override;

protected:
    void ApplyColor() override;
    void ApplyContent() override;

private:
    QScrollArea& Area() const;

    TScrollBox& box_;
    QWidget* content_;
};
