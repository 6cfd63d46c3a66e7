#include "RotiGeral.h"

#include "controls/ButtonFlat.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "services/Messages.h"

TfrmRotiGeral::TfrmRotiGeral(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormClose", &TfrmRotiGeral::FormClose);
    RegisterHandler("sbtCancelClick", &TfrmRotiGeral::sbtCancelClick);
    Link(lblCodTela, "lblCodTela");
    Link(grbDadosRel, "grbDadosRel");
    Link(panMenu, "panMenu");
    Link(panBotoes, "panBotoes");
    Link(sbtConfirma, "sbtConfirma");
    Link(sbtCancel, "sbtCancel");
    Link(msgPadrao, "msgPadrao");
}

void TfrmRotiGeral::FormClose(TObject*, TCloseAction& Action) {
    Action = TCloseAction::caFree;
}

void TfrmRotiGeral::sbtCancelClick(TObject*) {
    SetModalResult(mr::Cancel);
}
