/*
 * Renders a panel as a QLabel, whose frame shows one bevel and whose text is the caption. The
 * space kept from the children counts both bevels, even though just one is drawn.
 */
#include "PanelWidget.h"

#include <QLabel>

#include "Appearance.h"
#include "controls/Panel.h"

namespace {

// A bvSpace bevel counts too: it takes room although ApplyContent draws no frame for it.
int BevelCount(const TPanel& panel) {
    return (panel.BevelOuter() != TPanelBevel::bvNone ? 1 : 0) +
           (panel.BevelInner() != TPanelBevel::bvNone ? 1 : 0);
}

// The bevel drawn as the frame: the outer one when there is one, else the inner one.
TPanelBevel ShownBevel(const TPanel& panel) {
    return panel.BevelOuter() != TPanelBevel::bvNone ? panel.BevelOuter() : panel.BevelInner();
}

}  // namespace

TPanelWidget::TPanelWidget(TPanel& panel, QWidget* parent)
    : TControlWidget(panel, new QLabel(parent)), panel_(panel) {
    Frame().setAlignment(Qt::AlignCenter);
    // Keeps Qt from reading a caption that looks like markup as rich text.
    Frame().setTextFormat(Qt::PlainText);
}

QLabel& TPanelWidget::Frame() const {
    return *static_cast<QLabel*>(Widget());
}

QRect TPanelWidget::ClientRect() const {
    // Border width 2 and two bevels of width 1 give an inset of 4, so a 100 by 50 panel leaves 92
    // by 42.
    const int inset = panel_.BorderWidth() + BevelCount(panel_) * panel_.BevelWidth();
    return Widget()->rect().adjusted(inset, inset, -inset, -inset);
}

void TPanelWidget::ApplyText() {
    Frame().setText(QtAppearance::PlainCaption(panel_.Caption()));
}

void TPanelWidget::ApplyContent() {
    switch (ShownBevel(panel_)) {
        case TPanelBevel::bvNone:
            Frame().setFrameStyle(QFrame::NoFrame);
            break;
        case TPanelBevel::bvLowered:
            Frame().setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        case TPanelBevel::bvRaised:
            Frame().setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
        case TPanelBevel::bvSpace:
            Frame().setFrameStyle(QFrame::NoFrame);
            break;
    }
    // The width of a single bevel, as the frame stands for one of them.
    Frame().setLineWidth(panel_.BevelWidth());
}
