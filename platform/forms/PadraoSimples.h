// The base of the module's data screens: a command bar of flat buttons, each editing command
// mirrored by a main-menu item, a description display, the standard data source, two message
// catalogues, the screen-code label and the print dialogs.
//
// Handlers are replaced by name, not by C++ overriding: a derived form registers its own handler
// under the same name in its constructor (after this constructor ran), every resource binding of
// that name then reaches it, and it calls the handler here explicitly where it wants the base
// behaviour, as TfrmPadraoSimples::FormCreate(Sender).
//
// Command pairs: sbtX and mnuX (sbtIncluir/mnuIncluir, ...). Both run the handler sbtXClick, and
// their Enabled must always agree: set them through SetCommandEnabled only.
#pragma once

#include "core/Form.h"

class TButtonFlat;
class TDataSource;
class TDBText;
class TLabel;
class TMainMenu;
class TMenuItem;
class TMessages;
class TPanel;
class TPrintDialog;
class TPrinterSetupDialog;

class TfrmPadraoSimples : public TForm {
    KOV_CLASS(TfrmPadraoSimples)
public:
    explicit TfrmPadraoSimples(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("TfrmPadraoSimples"); }

    // Sets the button's Enabled, then its paired menu item's (found by building the name "mnu" +
    // the name after "sbt"). A button without a pair (sbtAjuda, sbtFechar, sbtImprimir, a
    // derived form's own buttons) is set alone.
    void SetCommandEnabled(TButtonFlat& button, bool enabled);
    // The menu item paired with the button, or null when it has none.
    TMenuItem* PairedMenuItem(const TButtonFlat& button) const;

    // ---- handlers bound by the resource
    // Brings every paired menu item in line with its button, as the resource set the buttons.
    void FormCreate(TObject* Sender);
    // A closed screen is freed; the next launch creates a new one.
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The form sees keys first (KeyPreview). F1 clicks sbtAjuda and is consumed (Key = 0).
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    // Does nothing here; derived screens evaluate their command bar in it.
    void dtsPadraoStateChange(TObject* Sender);
    // Posts the row being edited or inserted in dtsPadrao's dataset; nothing otherwise.
    void sbtConfirmarClick(TObject* Sender);
    // Asks for the help topic HelpContext of the help file HelpFile.
    void sbtAjudaClick(TObject* Sender);
    // Closes the form (which frees it, see FormClose).
    void sbtFecharClick(TObject* Sender);
    // Runs the printer set-up dialog.
    void mnuConfigImpressoraClick(TObject* Sender);
    // The remaining commands have no base behaviour; derived screens give them one.
    void sbtIncluirClick(TObject* Sender);
    void sbtAlterarClick(TObject* Sender);
    void sbtExcluirClick(TObject* Sender);
    void sbtVerificarClick(TObject* Sender);
    void sbtCancelarClick(TObject* Sender);
    void sbtProcurarClick(TObject* Sender);
    void sbtOrdenarClick(TObject* Sender);
    void sbtImprimirClick(TObject* Sender);

    // ---- inherited components
    TPanel* panMenu = nullptr;
    TButtonFlat* sbtConfirmar = nullptr;
    TButtonFlat* sbtCancelar = nullptr;
    TButtonFlat* sbtIncluir = nullptr;
    TButtonFlat* sbtAlterar = nullptr;
    TButtonFlat* sbtExcluir = nullptr;
    TButtonFlat* sbtVerificar = nullptr;
    TButtonFlat* sbtProcurar = nullptr;
    TButtonFlat* sbtOrdenar = nullptr;
    TButtonFlat* sbtImprimir = nullptr;
    TButtonFlat* sbtAjuda = nullptr;
    TButtonFlat* sbtFechar = nullptr;
    TDBText* dbtNome = nullptr;
    TLabel* lblCodTela = nullptr;
    TDataSource* dtsPadrao = nullptr;
    TMessages* msgPadrao = nullptr;
    TMessages* msgMensagensPadroes = nullptr;
    TMainMenu* mnuMenu = nullptr;
    TMenuItem* mnuOperacao = nullptr;
    TMenuItem* mnuListagem = nullptr;
    TMenuItem* mnuConfigImpressora = nullptr;
    TMenuItem* mnuSair = nullptr;
    TMenuItem* mnuManutencao = nullptr;
    TMenuItem* mnuIncluir = nullptr;
    TMenuItem* mnuAlterar = nullptr;
    TMenuItem* mnuExcluir = nullptr;
    TMenuItem* mnuVerificar = nullptr;
    TMenuItem* mnuCancelar = nullptr;
    TMenuItem* mnuConfirmar = nullptr;
    TMenuItem* mnuProcurar = nullptr;
    TMenuItem* mnuOrdenar = nullptr;
    TPrintDialog* prdImprimir = nullptr;
    TPrinterSetupDialog* psdConfigurar = nullptr;

private:
    void RegisterHandlers();
    void LinkComponents();
};
