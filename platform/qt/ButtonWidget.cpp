#include "ButtonWidget.h"

#include <QToolButton>

#include "Appearance.h"
#include "controls/ButtonFlat.h"
#include "core/UserInput.h"

TButtonWidget::TButtonWidget(TControl& control, QWidget* parent)
    : TControlWidget(control, new QToolButton(parent)) {
    Button().setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QToolButton& TButtonWidget::Button() const { return *static_cast<QToolButton*>(Widget()); }

void TButtonWidget::ApplyText() {
    const QString caption = Control().Caption().isEmpty() ? Control().Hint() : Control().Caption();
    Button().setText(QtAppearance::PlainCaption(caption));
}

// The hint stands in for an empty caption.
void TButtonWidget::ApplyHint() {
    TControlWidget::ApplyHint();
    ApplyText();
}

void TButtonWidget::ApplyContent() {
    const auto* button = dynamic_cast<const TButtonFlat*>(&Control());
    Button().setAutoRaise(!button || button->Flat());
}

void TButtonWidget::DoubleClicked(QWidget&, QMouseEvent&) { UserInput::Click(Control()); }
