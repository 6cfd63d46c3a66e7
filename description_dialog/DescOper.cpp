/*
 * Edits the description of the selected day directly in the calendar screen's cdsFeriOper.
 * Activation suspends the display and puts the day's row into edit or insert; confirming fills and
 * posts that row, while cancelling uses the screen's own cancel handler. Closing drops whatever is
 * still pending and resumes the display.
 */
#include "DescOper.h"

#include "calendar_screen/CalendOper.h"
#include "calendar_screen/Cli_KOV13000.h"
#include "controls/ButtonFlat.h"
#include "controls/Edit.h"
#include "controls/MaskEdit.h"
#include "data/ClientDataSet.h"
#include "data/DBCalendar.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

TfrmDescOper::TfrmDescOper(TComponent* owner) : TfrmRotiGeral(owner) {
    RegisterHandler("FormActivate", &TfrmDescOper::FormActivate);
    RegisterHandler("sbtConfirmaClick", &TfrmDescOper::sbtConfirmaClick);
    RegisterHandler("sbtCancelClick", &TfrmDescOper::sbtCancelClick);
    RegisterHandler("FormClose", &TfrmDescOper::FormClose);
    Link(edtDsFeriado, "edtDsFeriado");
}

void TfrmDescOper::FormActivate(TObject*) {
    Refresh();
    edtDsFeriado->SetText(QString());
    frmCalendOper->DisplayedDays().DisableControls();
    TClientDataSet& days = *frmCalendOper->cdsFeriOper;
    for (int n = 1; n <= TfrmCalendOper::kMonths; ++n) {
        TDBCalendar& calendar = *frmCalendOper->Calendar(n);
        if (!TfrmCalendOper::IsSelected(calendar)) continue;
        // Locating comes first because Edit works on the current row; a day without a row gets a
        // new one.
        const bool marked = frmCalendOper->LocateDay(calendar.CalendarDate());
        // A row already in edit or insert, for instance from an earlier activation, is left as it
        // is.
        if (days.State() != TDataSetState::dsBrowse) continue;
        if (marked)
            days.Edit();
        else
            days.Insert();
    }
}

void TfrmDescOper::sbtConfirmaClick(TObject*) {
    TfrmCalendOper& screen = *frmCalendOper;
    for (int n = 1; n <= TfrmCalendOper::kMonths; ++n) {
        TDBCalendar& calendar = *screen.Calendar(n);
        if (!TfrmCalendOper::IsSelected(calendar)) continue;
        screen.cdsFeriOperCDOPERADOR->SetAsString(screen.medCdOperador->Text());
        screen.cdsFeriOperDTFERIOPER->SetAsDateTime(calendar.CalendarDate());
        screen.cdsFeriOperDSFERIOPER->SetAsString(edtDsFeriado->Text());
        // Posting saves the row through the screen's AfterPost handler, so the fetch below reads
        // the days back with this change.
        screen.cdsFeriOper->Post();
    }
    frmCalendOper->DisplayedDays().EnableControls();
    screen.FetchFeriOper();
    screen.SetCommandEnabled(*screen.sbtIncluir, false);
    screen.SetCommandEnabled(*screen.sbtAlterar, true);
    screen.SetCommandEnabled(*screen.sbtExcluir, true);
    Close();
}

void TfrmDescOper::sbtCancelClick(TObject* Sender) {
    TfrmRotiGeral::sbtCancelClick(Sender);
    frmCalendOper->sbtCancelarClick(frmCalendOper->sbtCancelar);
}

void TfrmDescOper::FormClose(TObject* Sender, TCloseAction& Action) {
    TfrmRotiGeral::FormClose(Sender, Action);
    // Closing the window without either button also passes here, which ends the edit begun on
    // activation.
    frmCalendOper->CancelAndResumeDisplay();
}
