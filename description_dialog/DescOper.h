// TfrmDescOper, the "Descrição" dialog (code KOV13010): marks the day of the screen's selected
// calendar as a non-working day with a description, or replaces the description of a marked day.
// It keeps no data of its own and works on the screen's components through frmCalendOper.
#pragma once

#include "forms/RotiGeral.h"

class TEdit;

class TfrmDescOper : public TfrmRotiGeral {
    KOV_CLASS(TfrmDescOper)
public:
    explicit TfrmDescOper(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("Cli_KOV13010"); }

    // Suspends the screen's display and prepares the selected day: edit when it is marked, insert
    // when it is not (only from browse state).
    void FormActivate(TObject* Sender);
    // Posts the day (one save), resumes the display, reloads the days, sets the command bar,
    // closes.
    void sbtConfirmaClick(TObject* Sender);
    void sbtCancelClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TEdit* edtDsFeriado = nullptr;
};
