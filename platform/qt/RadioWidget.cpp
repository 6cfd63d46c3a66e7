#include "RadioWidget.h"

#include <QRadioButton>
#include <QStyleOptionButton>

#include "Appearance.h"
#include "controls/RadioButton.h"

namespace {

// Styles draw the focus frame only after a focus change by the keyboard, which Qt never sees
// here (the layer moves the focus): the frame follows Qt's focus, which follows the layer's.
class TFocusShowingRadio : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void initStyleOption(QStyleOptionButton* option) const override {
        QRadioButton::initStyleOption(option);
        if (hasFocus()) option->state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    }
};

}  // namespace

TRadioWidget::TRadioWidget(TControl& control, QWidget* parent)
    : TControlWidget(control, new TFocusShowingRadio(parent)) {
    // The layer keeps its group exclusive; Qt must not uncheck anything by itself.
    Radio().setAutoExclusive(false);
}

QRadioButton& TRadioWidget::Radio() const {
    return *static_cast<QRadioButton*>(Widget());
}

// The caption keeps its "&" so that the accelerator is underlined; the shortcut Qt would grab for
// it is dropped, as the layer handles the key.
void TRadioWidget::ApplyText() {
    Radio().setText(Control().Caption());
    Radio().setShortcut(QKeySequence());
}

void TRadioWidget::ApplyChecked() {
    const auto* radio = dynamic_cast<const TRadioButton*>(&Control());
    Radio().setChecked(radio && radio->Checked());
}
