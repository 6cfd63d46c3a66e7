// TfrmDescOper, the "Descrição" dialog (code KOV13010), built on the base dialog TfrmRotiGeral.
#pragma once

#include "forms/RotiGeral.h"

class TfrmDescOper : public TfrmRotiGeral {
    KOV_CLASS(TfrmDescOper)
public:
    explicit TfrmDescOper(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("Cli_KOV13010"); }
};
