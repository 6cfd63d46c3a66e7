#include "ScrollBoxWidget.h"

#include <QScrollArea>

#include "Appearance.h"
#include "controls/ScrollBox.h"
#include "core/Control.h"

TScrollBoxWidget::TScrollBoxWidget(TScrollBox& box, QWidget* parent)
    : TControlWidget(box, new QScrollArea(parent)), box_(box), content_(new QWidget) {
    // FitContent alone sets the content's size; a resizable area would stretch it by itself.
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

std::vector<AlignLayout::TPlacement> TScrollBoxWidget::PlaceChildren() const {
    std::vector<AlignLayout::TPlacement> placements = TControlWidget::PlaceChildren();
    QRect designed;
    for (const AlignLayout::TPlacement& p : placements)
        if (p.control->Align() == TAlign::alNone) designed = designed.united(p.rect);
    if (designed.isEmpty()) return placements;
    // Children designed a little above or left of the box's edge (the month captions stand at
    // Top -2, and size themselves, so their design rectangles are empty) move in with all the
    // others, so that none is cut at the edge.
    QPoint inward;
    for (const AlignLayout::TPlacement& p : placements)
        if (p.control->Align() == TAlign::alNone)
            inward = QPoint(qMax(inward.x(), -p.rect.left()), qMax(inward.y(), -p.rect.top()));
    if (!inward.isNull()) {
        for (AlignLayout::TPlacement& p : placements)
            if (p.control->Align() == TAlign::alNone) p.rect.translate(inward);
        designed.translate(inward);
    }
    // The margin the design leaves right and below its children is kept in proportion.
    const QRect client = ClientRect();
    const double scale =
        qMin(double(client.width()) / (designed.right() + 1 + qMax(0, designed.left())),
             double(client.height()) / (designed.bottom() + 1 + qMax(0, designed.top())));
    if (scale <= 1.0) return placements;
    for (AlignLayout::TPlacement& p : placements) {
        if (p.control->Align() != TAlign::alNone) continue;
        const QRect r = p.rect;
        p.rect = QRect(qRound(r.left() * scale), qRound(r.top() * scale), qRound(r.width() * scale),
                       qRound(r.height() * scale));
        p.zoom = scale;
    }
    return placements;
}

void TScrollBoxWidget::FitContent(const std::vector<AlignLayout::TPlacement>& placements) {
    // Starting from the client area keeps the content at least as large as the visible part.
    // QRect's right() is the last column inside, hence the + 1: 399 makes a width of 400.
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
