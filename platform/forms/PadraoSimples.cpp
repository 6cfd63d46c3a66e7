#include "PadraoSimples.h"

#include "controls/ButtonFlat.h"
#include "controls/Label.h"
#include "controls/MainMenu.h"
#include "controls/MenuItem.h"
#include "controls/Panel.h"
#include "controls/PrintDialog.h"
#include "controls/PrinterSetupDialog.h"
#include "core/Application.h"
#include "core/UserServices.h"
#include "data/DBText.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "services/Messages.h"

namespace {

const QString kButtonPrefix = QStringLiteral("sbt");
const QString kMenuPrefix = QStringLiteral("mnu");

}  // namespace

TfrmPadraoSimples::TfrmPadraoSimples(TComponent* owner) : TForm(owner) {
    RegisterHandlers();
    LinkComponents();
}

// Each handler under its own name, so that a derived form can replace any one of them.
#define KOV_HANDLER(name) RegisterHandler(QStringLiteral(#name), &TfrmPadraoSimples::name)
void TfrmPadraoSimples::RegisterHandlers() {
    KOV_HANDLER(FormCreate);
    KOV_HANDLER(FormClose);
    KOV_HANDLER(FormKeyDown);
    KOV_HANDLER(dtsPadraoStateChange);
    KOV_HANDLER(sbtConfirmarClick);
    KOV_HANDLER(sbtAjudaClick);
    KOV_HANDLER(sbtFecharClick);
    KOV_HANDLER(mnuConfigImpressoraClick);
    KOV_HANDLER(sbtIncluirClick);
    KOV_HANDLER(sbtAlterarClick);
    KOV_HANDLER(sbtExcluirClick);
    KOV_HANDLER(sbtVerificarClick);
    KOV_HANDLER(sbtCancelarClick);
    KOV_HANDLER(sbtProcurarClick);
    KOV_HANDLER(sbtOrdenarClick);
    KOV_HANDLER(sbtImprimirClick);
}
#undef KOV_HANDLER

#define KOV_LINK(field) Link(field, QStringLiteral(#field))
void TfrmPadraoSimples::LinkComponents() {
    KOV_LINK(panMenu);
    KOV_LINK(sbtConfirmar);
    KOV_LINK(sbtCancelar);
    KOV_LINK(sbtIncluir);
    KOV_LINK(sbtAlterar);
    KOV_LINK(sbtExcluir);
    KOV_LINK(sbtVerificar);
    KOV_LINK(sbtProcurar);
    KOV_LINK(sbtOrdenar);
    KOV_LINK(sbtImprimir);
    KOV_LINK(sbtAjuda);
    KOV_LINK(sbtFechar);
    KOV_LINK(dbtNome);
    KOV_LINK(lblCodTela);
    KOV_LINK(dtsPadrao);
    KOV_LINK(msgPadrao);
    KOV_LINK(msgMensagensPadroes);
    KOV_LINK(mnuMenu);
    KOV_LINK(mnuOperacao);
    KOV_LINK(mnuListagem);
    KOV_LINK(mnuConfigImpressora);
    KOV_LINK(mnuSair);
    KOV_LINK(mnuManutencao);
    KOV_LINK(mnuIncluir);
    KOV_LINK(mnuAlterar);
    KOV_LINK(mnuExcluir);
    KOV_LINK(mnuVerificar);
    KOV_LINK(mnuCancelar);
    KOV_LINK(mnuConfirmar);
    KOV_LINK(mnuProcurar);
    KOV_LINK(mnuOrdenar);
    KOV_LINK(prdImprimir);
    KOV_LINK(psdConfigurar);
}
#undef KOV_LINK

TMenuItem* TfrmPadraoSimples::PairedMenuItem(const TButtonFlat& button) const {
    if (!button.Name().startsWith(kButtonPrefix)) return nullptr;
    const QString menuName = kMenuPrefix + button.Name().mid(kButtonPrefix.size());
    return dynamic_cast<TMenuItem*>(FindComponent(menuName));
}

void TfrmPadraoSimples::SetCommandEnabled(TButtonFlat& button, bool enabled) {
    button.SetEnabled(enabled);
    if (TMenuItem* item = PairedMenuItem(button)) item->SetEnabled(enabled);
}

void TfrmPadraoSimples::FormCreate(TObject*) {
    for (TComponent* component : Components())
        if (auto* button = dynamic_cast<TButtonFlat*>(component))
            SetCommandEnabled(*button, button->Enabled());
}

void TfrmPadraoSimples::FormClose(TObject*, TCloseAction& Action) {
    Action = TCloseAction::caFree;
}

void TfrmPadraoSimples::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != vk::F1) return;
    Key = 0;
    sbtAjuda->Click();
}

void TfrmPadraoSimples::dtsPadraoStateChange(TObject*) {}

void TfrmPadraoSimples::sbtConfirmarClick(TObject*) {
    TDataSet* dataSet = dtsPadrao->DataSet();
    if (dataSet && dataSet->Editing()) dataSet->Post();
}

void TfrmPadraoSimples::sbtAjudaClick(TObject*) {
    if (TUserServices* services = Application().Services())
        services->ShowHelp(HelpFile(), HelpContext());
}

void TfrmPadraoSimples::sbtFecharClick(TObject*) {
    Close();
}

void TfrmPadraoSimples::mnuConfigImpressoraClick(TObject*) {
    psdConfigurar->Execute();
}

void TfrmPadraoSimples::sbtIncluirClick(TObject*) {}
void TfrmPadraoSimples::sbtAlterarClick(TObject*) {}
void TfrmPadraoSimples::sbtExcluirClick(TObject*) {}
void TfrmPadraoSimples::sbtVerificarClick(TObject*) {}
void TfrmPadraoSimples::sbtCancelarClick(TObject*) {}
void TfrmPadraoSimples::sbtProcurarClick(TObject*) {}
void TfrmPadraoSimples::sbtOrdenarClick(TObject*) {}
void TfrmPadraoSimples::sbtImprimirClick(TObject*) {}
