#include "RadioWidget.h"

#include <QRadioButton>

#include "Appearance.h"
#include "controls/RadioButton.h"

TRadioWidget::TRadioWidget(TControl& control, QWidget* parent)
    : TControlWidget(control, new QRadioButton(parent)) {
    // The layer keeps its group exclusive; Qt must not uncheck anything by itself.
    Radio().setAutoExclusive(false);
}

QRadioButton& TRadioWidget::Radio() const {
    return *static_cast<QRadioButton*>(Widget());
}

void TRadioWidget::ApplyText() {
    Radio().setText(QtAppearance::PlainCaption(Control().Caption()));
}

void TRadioWidget::ApplyChecked() {
    const auto* radio = dynamic_cast<const TRadioButton*>(&Control());
    Radio().setChecked(radio && radio->Checked());
}
