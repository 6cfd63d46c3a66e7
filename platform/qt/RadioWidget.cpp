#include "RadioWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <QStyleOptionButton>

#include "Appearance.h"
#include "controls/RadioButton.h"

namespace {

// Styles draw the focus frame only after a focus change by the keyboard, which Qt never sees
// here (the layer moves the focus): the frame follows Qt's focus, which follows the layer's.
class TRadioView : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void initStyleOption(QStyleOptionButton* option) const override {
        QRadioButton::initStyleOption(option);
        if (hasFocus()) option->state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    }
};

// Qt calls a radio button that is not auto-exclusive a check box; this one is a radio button of
// its group all the same (the layer keeps the group exclusive).
class TRadioInterface : public QAccessibleWidget {
public:
    explicit TRadioInterface(QRadioButton* radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        const QString text = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !text.isEmpty()) return text;
        return QtAppearance::PlainCaption(static_cast<QRadioButton*>(widget())->text());
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<QRadioButton*>(widget())->isChecked();
        return state;
    }
};

QAccessibleInterface* RadioFactory(const QString&, QObject* object) {
    auto* radio = dynamic_cast<TRadioView*>(object);
    return radio ? new TRadioInterface(radio) : nullptr;
}

}  // namespace

TRadioWidget::TRadioWidget(TControl& control, QWidget* parent)
    : TControlWidget(control, new TRadioView(parent)) {
    static const bool installed = [] {
        QAccessible::installFactory(RadioFactory);
        return true;
    }();
    (void)installed;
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
