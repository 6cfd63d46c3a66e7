/*
 * Draws a bevel from one-pixel lines in the palette's Dark and Light colours. The constructor
 * creates the painted widget and gives it a callback into Paint, which reads style and shape from
 * the bevel at each painting, so no copy of them is kept here.
 */
#include "BevelWidget.h"

#include <QPainter>

#include "PaintedWidget.h"
#include "controls/Bevel.h"

TBevelWidget::TBevelWidget(TBevel& bevel, QWidget* parent)
    : TControlWidget(bevel, new TPaintedWidget(parent)), bevel_(bevel) {
    // The cast holds because the initialiser list above created the widget as a TPaintedWidget.
    static_cast<TPaintedWidget*>(Widget())->SetPainter(
        [this](QPainter& painter, const QRect& rect) { Paint(painter, rect); });
}

// A lowered bevel has its dark edge at the top and left, a raised one at the bottom and right.
void TBevelWidget::Paint(QPainter& painter, const QRect& rect) const {
    const QPalette& palette = Widget()->palette();
    const bool lowered = bevel_.Style() == TBevelStyle::bsLowered;
    const QColor first = lowered ? palette.color(QPalette::Dark) : palette.color(QPalette::Light);
    const QColor second = lowered ? palette.color(QPalette::Light) : palette.color(QPalette::Dark);
    const QRect r = rect.adjusted(0, 0, -1, -1);
    auto line = [&painter](const QColor& color, QPoint a, QPoint b) {
        painter.setPen(color);
        painter.drawLine(a, b);
    };
    switch (bevel_.Shape()) {
        case TBevelShape::bsBox:
        case TBevelShape::bsFrame:
            line(first, r.topLeft(), r.topRight());
            line(first, r.topLeft(), r.bottomLeft());
            // Drawn after the first colour, the second one takes the two corners where they meet,
            // bottom left and top right.
            line(second, r.bottomLeft(), r.bottomRight());
            line(second, r.topRight(), r.bottomRight());
            break;
        case TBevelShape::bsTopLine:
            line(first, r.topLeft(), r.topRight());
            line(second, r.topLeft() + QPoint(0, 1), r.topRight() + QPoint(0, 1));
            break;
        case TBevelShape::bsBottomLine:
            // The pair is shifted inwards so that both lines stay inside r. The first colour is
            // still the upper one, as in bsTopLine, so a lowered line is dark above light at
            // either edge.
            line(first, r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1));
            line(second, r.bottomLeft(), r.bottomRight());
            break;
        case TBevelShape::bsLeftLine:
            line(first, r.topLeft(), r.bottomLeft());
            line(second, r.topLeft() + QPoint(1, 0), r.bottomLeft() + QPoint(1, 0));
            break;
        case TBevelShape::bsRightLine:
            line(first, r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0));
            line(second, r.topRight(), r.bottomRight());
            break;
        // A spacer takes up room without drawing anything.
        case TBevelShape::bsSpacer:
            break;
    }
}
