// A dialog derived from TfrmRotiGeral with nothing of its own but a field in its group box.
#pragma once

#include "forms/RotiGeral.h"

class TTestDialog : public TfrmRotiGeral {
    KOV_CLASS(TTestDialog)
public:
    using TfrmRotiGeral::TfrmRotiGeral;
    QString ResourceName() const override { return QStringLiteral("TestDialog"); }
};
