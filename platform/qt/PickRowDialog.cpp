/*
 * Stacks a row picker above an OK and Cancel pair and reads the answer back from the dialog's
 * result: the buttons and the picker's RowActivated signal end in accept or reject.
 */
#include "PickRowDialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>

#include "RowPicker.h"

TPickRowDialog::TPickRowDialog(const QString& title, const QStringList& columns,
                               const QList<QStringList>& rows, QWidget* parent)
    : QDialog(parent), picker_(new TRowPicker(columns, rows, this)) {
    setWindowTitle(title);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(picker_, &TRowPicker::RowActivated, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->addWidget(picker_);
    column->addWidget(buttons);
    resize(480, 320);
    picker_->setFocus();
}

int TPickRowDialog::PickedRow() const {
    // The picker's current row counts only after accept; a dialog that was rejected or has not run
    // yet gives -1 whatever row is current.
    return result() == QDialog::Accepted ? picker_->CurrentRow() : -1;
}
