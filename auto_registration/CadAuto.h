// TfrmCadAuto, the "Cadastramento Automático" dialog (code KOV13002), built on the base dialog
// TfrmRotiGeral.
#pragma once

#include "forms/RotiGeral.h"

class TfrmCadAuto : public TfrmRotiGeral {
    KOV_CLASS(TfrmCadAuto)
public:
    explicit TfrmCadAuto(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("Cli_KOV13002"); }
};
