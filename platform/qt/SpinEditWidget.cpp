/*
 * Builds the two-button spin control around the edit line its base class drives, and turns clicks
 * on the buttons into steps of the control. Mouse events for the line fall through to the base
 * class, while a left click on a button goes to Spin. There the focus change and the step run
 * inside one UserInput gesture.
 */
#include "SpinEditWidget.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include "controls/SpinEdit.h"
#include "core/UserInput.h"

namespace {

constexpr int kButtonWidth = 15;

QToolButton* MakeButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(arrow == Qt::UpArrow ? QStringLiteral("Aumentar")
                                                   : QStringLiteral("Diminuir"));
    button->setFixedWidth(kButtonWidth);
    // A click must not move Qt's focus to the button; Spin asks the control for the focus instead.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

}  // namespace

// The line is created without a parent and becomes a child of the root when the root's layout
// takes it in.
TSpinEditWidget::TSpinEditWidget(TSpinEdit& spin, QWidget* parent)
    : TEditWidget(spin, new QWidget(parent), new QLineEdit), spin_(spin) {
    QWidget* root = Widget();
    up_ = MakeButton(Qt::UpArrow, root);
    down_ = MakeButton(Qt::DownArrow, root);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(up_);
    buttons->addWidget(down_);
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(&Line(), 1);
    row->addLayout(buttons);
}

bool TSpinEditWidget::IsButton(const QWidget& target) const {
    return &target == up_ || &target == down_;
}

std::vector<QWidget*> TSpinEditWidget::InputWidgets() const {
    return {&Line(), up_, down_};
}

bool TSpinEditWidget::MousePress(QWidget& target, QMouseEvent& event) {
    if (!IsButton(target) || event.button() != Qt::LeftButton)
        return TEditWidget::MousePress(target, event);
    Spin(&target == up_);
    return true;
}

// Qt delivers the second press of a quick pair as a double click, so this spins too: two fast
// clicks give two steps, not one.
bool TSpinEditWidget::MouseDoubleClick(QWidget& target, QMouseEvent& event) {
    if (!IsButton(target) || event.button() != Qt::LeftButton)
        return TEditWidget::MouseDoubleClick(target, event);
    Spin(&target == up_);
    return true;
}

// Focus and step are one gesture: when the focus does not arrive (the control being left
// refuses), nothing spins.
void TSpinEditWidget::Spin(bool up) {
    // The gesture captures the control and the direction, not this widget.
    TSpinEdit* spin = &spin_;
    TForm* form = spin->ParentForm();
    if (!form || !spin->CanFocus()) return;
    UserInput::Gesture(*form, [spin, up] {
        spin->SetFocus(TFocusReason::Mouse);
        if (!spin->Focused()) return;
        if (up)
            spin->SpinUp();
        else
            spin->SpinDown();
    });
}
