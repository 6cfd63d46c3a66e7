/*
 * Shows a group box as a QGroupBox titled with the control's caption and keeps one text line free
 * above the client area for that title.
 */
#include "GroupBoxWidget.h"

#include <QGroupBox>

#include "Appearance.h"
#include "core/Control.h"

TGroupBoxWidget::TGroupBoxWidget(TControl& control, QWidget* parent)
    : TControlWidget(control, new QGroupBox(parent)) {}

QRect TGroupBoxWidget::ClientRect() const {
    const int title = Widget()->fontMetrics().height();
    // With a font height of 16, a 100 by 80 box gives x from 2 to 97 and y from 16 to 77.
    return Widget()->rect().adjusted(2, title, -2, -2);
}

void TGroupBoxWidget::ApplyText() {
    static_cast<QGroupBox*>(Widget())->setTitle(QtAppearance::PlainCaption(Control().Caption()));
}
