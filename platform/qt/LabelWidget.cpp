#include "LabelWidget.h"

#include <QLabel>

#include "Appearance.h"
#include "controls/Label.h"
#include "data/DBText.h"

namespace {

const TLabel* AsLabel(const TControl& control) {
    return dynamic_cast<const TLabel*>(&control);
}

}  // namespace

TLabelWidget::TLabelWidget(TControl& control, QWidget* parent)
    : TControlWidget(control, new QLabel(parent)) {
    Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label().setTextFormat(Qt::PlainText);
}

QLabel& TLabelWidget::Label() const {
    return *static_cast<QLabel*>(Widget());
}

void TLabelWidget::ApplyText() {
    Label().setText(QtAppearance::PlainCaption(Control().Caption()));
}

void TLabelWidget::ApplyColor() {
    const TLabel* label = AsLabel(Control());
    if (label && label->Transparent()) {
        Widget()->setAutoFillBackground(false);
        return;
    }
    TControlWidget::ApplyColor();
}

void TLabelWidget::ApplyContent() {
    if (const TLabel* label = AsLabel(Control())) Label().setWordWrap(label->WordWrap());
    Widget()->update();
}

// A label that sizes itself to its text is never cut: it takes at least the room its text needs,
// and where that would run past its parent's right edge (a screen code in the corner, in a font a
// little wider than the designed one) it grows to the left instead.
QRect TLabelWidget::PlacedRect(const QRect& layoutRect) const {
    const TLabel* label = AsLabel(Control());
    if (!label || !label->AutoSize() || label->WordWrap()) return layoutRect;
    const QSize needed = Label().sizeHint();
    QRect placed(layoutRect.topLeft(), layoutRect.size().expandedTo(needed));
    const QWidget* parent = Widget()->parentWidget();
    if (parent && placed.right() >= parent->width() && layoutRect.right() < parent->width())
        placed.moveRight(qMax(placed.width() - 1, parent->width() - 1));
    return placed;
}
