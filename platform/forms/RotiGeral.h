// The base of the module's modal dialogs: the screen-code label, the group box that holds the
// dialog's own controls, the button panel with confirm and cancel, and the message catalogue.
// Enter clicks the confirm button and Escape the cancel button, while each is enabled, through
// the same click handlers the buttons run. Handlers are replaced by name: a derived dialog
// registers its own handler under the same name in its constructor and calls the one here
// explicitly (TfrmRotiGeral::FormClose(Sender, Action)).
#pragma once

#include "core/Form.h"

class TButtonFlat;
class TGroupBox;
class TLabel;
class TMessages;
class TPanel;

class TfrmRotiGeral : public TForm {
    KOV_CLASS(TfrmRotiGeral)
public:
    explicit TfrmRotiGeral(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("TfrmRotiGeral"); }

    // Bound as OnClose: a closed dialog is freed, so every launch makes a new instance.
    void FormClose(TObject* Sender, TCloseAction& Action);
    // Bound to sbtCancel: ends the modal dialog as cancelled; OnClose runs once the click is done.
    void sbtCancelClick(TObject* Sender);
    bool DialogKey(Word key, TShiftState shift) override;

    TLabel* lblCodTela = nullptr;
    TGroupBox* grbDadosRel = nullptr;
    TPanel* panMenu = nullptr;
    TPanel* panBotoes = nullptr;
    TButtonFlat* sbtConfirma = nullptr;
    TButtonFlat* sbtCancel = nullptr;
    TMessages* msgPadrao = nullptr;
};
