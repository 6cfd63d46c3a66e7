// TfrmCalendOper, the "Calendário de Dias não Úteis por Operador" screen (code KOV13000), built on
// the simple data screen TfrmPadraoSimples.
#pragma once

#include "forms/PadraoSimples.h"

class TfrmCalendOper : public TfrmPadraoSimples {
    KOV_CLASS(TfrmCalendOper)
public:
    explicit TfrmCalendOper(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("Cli_KOV13000"); }

    // Replace the base form's handlers of the same names and call them.
    void FormCreate(TObject* Sender);
    // Clears boStCriado, so that the next launch creates a new screen.
    void FormClose(TObject* Sender, TCloseAction& Action);
};
