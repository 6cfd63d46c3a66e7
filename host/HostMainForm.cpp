#include "HostMainForm.h"

#include <QCoreApplication>

THostMainForm::THostMainForm(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormClose", &THostMainForm::FormClose);
}

// The event loop ends once this input is over; the host then frees every form.
void THostMainForm::FormClose(TObject*, TCloseAction&) {
    QCoreApplication::quit();
}
