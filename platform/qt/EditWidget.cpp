#include "EditWidget.h"

#include <QApplication>
#include <QLineEdit>

#include "Appearance.h"
#include "controls/Edit.h"

TEditWidget::TEditWidget(TEdit& edit, QWidget* parent)
    : TEditWidget(edit, nullptr, new QLineEdit(parent)) {}

TEditWidget::TEditWidget(TEdit& edit, QWidget* root, QLineEdit* line)
    : TControlWidget(edit, root ? root : line), edit_(edit), line_(line) {
    line_->setFocusPolicy(Qt::NoFocus);
    line_->setContextMenuPolicy(Qt::NoContextMenu);
    line_->setAcceptDrops(false);
    line_->setDragEnabled(false);
    line_->setAttribute(Qt::WA_InputMethodEnabled, false);
}

QWidget* TEditWidget::FocusTarget() const {
    return line_;
}

void TEditWidget::ApplyText() {
    line_->setText(edit_.Text());
    ApplySelection();
}

void TEditWidget::ApplySelection() {
    if (edit_.SelLength() > 0)
        line_->setSelection(edit_.SelStart(), edit_.SelLength());
    else
        line_->setCursorPosition(edit_.SelStart());
}

void TEditWidget::ApplyColor() {
    QtAppearance::SetPaletteColor(*line_, QPalette::Base, edit_.Color());
}

void TEditWidget::ApplyFont() {
    line_->setFont(QtAppearance::FontOf(edit_.Font(), QApplication::font()));
    QtAppearance::SetPaletteColor(*line_, QPalette::Text, edit_.Font().Color());
}

void TEditWidget::ApplyContent() {
    line_->setFrame(edit_.Ctl3D());
    ApplySelection();
}
