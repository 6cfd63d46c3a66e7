#include "CalendOper.h"

#include "Cli_KOV13000.h"

TfrmCalendOper::TfrmCalendOper(TComponent* owner) : TfrmPadraoSimples(owner) {
    RegisterHandler("FormCreate", &TfrmCalendOper::FormCreate);
    RegisterHandler("FormClose", &TfrmCalendOper::FormClose);
}

void TfrmCalendOper::FormCreate(TObject* Sender) {
    TfrmPadraoSimples::FormCreate(Sender);
}

void TfrmCalendOper::FormClose(TObject* Sender, TCloseAction& Action) {
    boStCriado = false;
    TfrmPadraoSimples::FormClose(Sender, Action);
}
