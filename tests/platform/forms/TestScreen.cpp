/*
 * Builds a form that writes down what its handlers see. The constructor registers the handlers
 * under the names the resource uses and links the two components; the form's events then append to
 * one shared transcript in the order they run, which tests compare, filter or clear.
 */
#include "TestScreen.h"

#include "controls/Edit.h"
#include "controls/MenuItem.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"

namespace {

QString OnOff(bool enabled) {
    return enabled ? QStringLiteral("on") : QStringLiteral("off");
}

}  // namespace

TTestScreen::TTestScreen(TComponent* owner) : TfrmPadraoSimples(owner) {
    RegisterHandler("FormCreate", &TTestScreen::FormCreate);
    RegisterHandler("dtsPadraoStateChange", &TTestScreen::dtsPadraoStateChange);
    RegisterHandler("edtTesteKeyDown", &TTestScreen::edtTesteKeyDown);
    Link(cdsTeste, "cdsTeste");
    Link(edtTeste, "edtTeste");
}

void TTestScreen::FormCreate(TObject* Sender) {
    transcript << "before base: mnuIncluir " + OnOff(mnuIncluir->Enabled());
    // Registration replaced the base handler, so it runs through this explicit call.
    TfrmPadraoSimples::FormCreate(Sender);
    transcript << "after base: mnuIncluir " + OnOff(mnuIncluir->Enabled());
}

void TTestScreen::dtsPadraoStateChange(TObject*) {
    transcript << QStringLiteral("state %1").arg(StateName(dtsPadrao->State()));
}

void TTestScreen::edtTesteKeyDown(TObject*, Word& Key, TShiftState) {
    transcript << QStringLiteral("edtTeste key %1").arg(Key);
}
