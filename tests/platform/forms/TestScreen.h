// A screen derived from TfrmPadraoSimples, as the module's screens derive from it: it replaces
// some base handlers by name and records what runs.
#pragma once

#include <QStringList>

#include "forms/PadraoSimples.h"

class TClientDataSet;
class TEdit;

class TTestScreen : public TfrmPadraoSimples {
    KOV_CLASS(TTestScreen)
public:
    explicit TTestScreen(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("TestScreen"); }

    // Notes the paired menu item before and after calling the base handler.
    void FormCreate(TObject* Sender);
    void dtsPadraoStateChange(TObject* Sender);
    void edtTesteKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

    TClientDataSet* cdsTeste = nullptr;
    TEdit* edtTeste = nullptr;
    QStringList transcript;
};
