#include "ScrollBoxWidget.h"

#include <QScrollArea>

#include "Appearance.h"
#include "controls/ScrollBox.h"

TScrollBoxWidget::TScrollBoxWidget(TScrollBox& box, QWidget* parent)
    : TControlWidget(box, new QScrollArea(parent)), box_(box), content_(new QWidget) {
    Area().setWidgetResizable(false);
    Area().setWidget(content_);
    content_->setFocusPolicy(Qt::NoFocus);
}

QScrollArea& TScrollBoxWidget::Area() const {
    return *static_cast<QScrollArea*>(Widget());
}

// Taken from the area's own size, which is known at once, rather than from the viewport, which
// Qt lays out only when the area is shown.
QRect TScrollBoxWidget::ClientRect() const {
    const int frame = Area().frameWidth();
    return QRect(0, 0, qMax(0, Area().width() - 2 * frame), qMax(0, Area().height() - 2 * frame));
}

void TScrollBoxWidget::FitContent(const std::vector<AlignLayout::TPlacement>& placements) {
    QRect extent = ClientRect();
    for (const AlignLayout::TPlacement& p : placements) extent = extent.united(p.rect);
    content_->resize(extent.right() + 1, extent.bottom() + 1);
}

void TScrollBoxWidget::ApplyColor() {
    QtAppearance::SetPaletteColor(*content_, QPalette::Window, box_.Color());
    content_->setAutoFillBackground(true);
}

void TScrollBoxWidget::ApplyContent() {
    Area().setFrameShape(box_.BorderStyle() == TBorderStyle::bsNone ? QFrame::NoFrame
                                                                    : QFrame::StyledPanel);
}
