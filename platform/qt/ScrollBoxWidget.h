// A scroll box: its children stand on a content widget that grows to hold them all, inside a
// scroll area; aligned children share the visible part. Given more room than its designed
// children need, it spreads them over it: their design rectangles and their texts are scaled
// alike, so that a maximised screen shows larger calendars under larger captions rather than a
// small block in a corner. The layer's bounds stay as designed.
#pragma once

#include "ControlWidget.h"

class QScrollArea;
class TScrollBox;

class TScrollBoxWidget : public TControlWidget {
public:
    TScrollBoxWidget(TScrollBox& box, QWidget* parent);

    QWidget* Content() const override { return content_; }
    QRect ClientRect() const override;
    std::vector<AlignLayout::TPlacement> PlaceChildren() const override;
    void FitContent(const std::vector<AlignLayout::TPlacement>& placements) override;

protected:
    void ApplyColor() override;
    void ApplyContent() override;

private:
    QScrollArea& Area() const;

    TScrollBox& box_;
    QWidget* content_;
};
