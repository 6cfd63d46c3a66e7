// A dialog derived from TfrmRotiGeral with nothing of its own but a field in its group box and a
// confirm handler that ends it as confirmed.
#pragma once

#include "forms/RotiGeral.h"

class TTestDialog : public TfrmRotiGeral {
    KOV_CLASS(TTestDialog)
public:
    explicit TTestDialog(TComponent* owner) : TfrmRotiGeral(owner) {
        RegisterHandler("sbtConfirmaClick", &TTestDialog::sbtConfirmaClick);
    }
    QString ResourceName() const override { return QStringLiteral("TestDialog"); }

    void sbtConfirmaClick(TObject*) {
        ++confirmations;
        SetModalResult(mr::Ok);
    }

    int confirmations = 0;
};
