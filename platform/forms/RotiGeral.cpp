/*
 * Ties the form's handlers and controls to their names, and turns a plain Enter or Escape into a
 * click on the linked button, so the keyboard and the mouse take the same path.
 */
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

bool TfrmRotiGeral::DialogKey(Word key, TShiftState shift) {
    constexpr TShiftState kModifiers = TShiftFlag::ssShift | TShiftFlag::ssAlt | TShiftFlag::ssCtrl;
    TButtonFlat* button = nullptr;
    // With Shift, Alt or Ctrl held no button is chosen, so Ctrl+Enter goes on to the base form.
    if ((shift & kModifiers) == TShiftState()) {
        if (key == vk::Return) button = sbtConfirma;
        if (key == vk::Escape) button = sbtCancel;
    }
    if (!button) return TForm::DialogKey(key, shift);
    // A hidden or disabled button still uses up its key: nothing is clicked and the base form
    // isn't asked.
    if (button->Showing() && button->EnabledInTree()) button->Click();
    return true;
}
