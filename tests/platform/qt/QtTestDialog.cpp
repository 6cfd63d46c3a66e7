/*
 * Ties the resource's names to the button and its handler, which closes the dialog.
 */
#include "QtTestDialog.h"

TQtTestDialog::TQtTestDialog(TComponent* owner) : TForm(owner) {
    RegisterHandler("sbtOkClick", &TQtTestDialog::sbtOkClick);
    Link(sbtOk, "sbtOk");
}

void TQtTestDialog::sbtOkClick(TObject*) {
    SetModalResult(mr::Ok);
}
