/*
 * Drives a dialog that adds or removes a whole date range of days for the operator chosen on the
 * calendar screen. Confirming checks the dates, copies them into firstDate_ and lastDate_, runs
 * Include or Exclude on the screen's own data sets, then fetches the days again, sets the screen's
 * buttons and closes. The range members are filled only by the confirmation, and the methods that
 * write days or place the calendar read them, so they must not run before it. The screen is
 * reached through the global frmCalendOper, which has to exist throughout.
 */
#include "CadAuto.h"

#include <algorithm>

#include "calendar_screen/CalendOper.h"
#include "calendar_screen/Cli_KOV13000.h"
#include "controls/Bevel.h"
#include "controls/ButtonFlat.h"
#include "controls/DateEditPlus.h"
#include "controls/Edit.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/MaskEdit.h"
#include "controls/ProgressBar.h"
#include "controls/RadioButton.h"
#include "controls/SpinEdit.h"
#include "data/ClientDataSet.h"
#include "data/DBCalendar.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"
#include "service/FeriOperService.h"
#include "services/Consiste.h"
#include "services/Messages.h"
#include "services/Showavi.h"

TfrmCadAuto::TfrmCadAuto(TComponent* owner) : TfrmRotiGeral(owner) {
    // Handlers and components are tied to members by name strings, which the compiler cannot
    // check: renaming a member does not rename its string.
    RegisterHandler("FormActivate", &TfrmCadAuto::FormActivate);
    RegisterHandler("depInicialExit", &TfrmCadAuto::depInicialExit);
    RegisterHandler("depFinalExit", &TfrmCadAuto::depFinalExit);
    RegisterHandler("rbtIncluirClick", &TfrmCadAuto::rbtIncluirClick);
    RegisterHandler("rbtExcluirClick", &TfrmCadAuto::rbtExcluirClick);
    RegisterHandler("sbtConfirmaClick", &TfrmCadAuto::sbtConfirmaClick);
    RegisterHandler("sbtCancelClick", &TfrmCadAuto::sbtCancelClick);
    RegisterHandler("FormClose", &TfrmCadAuto::FormClose);
    Link(grbOperacao, "grbOperacao");
    Link(rbtIncluir, "rbtIncluir");
    Link(rbtExcluir, "rbtExcluir");
    Link(lblDataInicial, "lblDataInicial");
    Link(lblDataFinal, "lblDataFinal");
    Link(bvlOperacao, "bvlOperacao");
    Link(depInicial, "depInicial");
    Link(depFinal, "depFinal");
    Link(edtDiaInicial, "edtDiaInicial");
    Link(edtDiaFinal, "edtDiaFinal");
    Link(grbDescricao, "grbDescricao");
    Link(edtDescricao, "edtDescricao");
    Link(pgbProgresso, "pgbProgresso");
}

void TfrmCadAuto::FormActivate(TObject*) {
    Refresh();
    frmCalendOper->DisplayedDays().EnableControls();
    frmCalendOper->FetchFeriOper();
    // The weekday boxes are filled here as well as in the exit handlers, so that they match the
    // dates already in the fields before the user leaves one.
    edtDiaInicial->SetText(Consiste::NomeSemana(depInicial->GetDate()));
    edtDiaFinal->SetText(Consiste::NomeSemana(depFinal->GetDate()));
}

void TfrmCadAuto::depInicialExit(TObject*) {
    depInicial->CheckValidDate();
    edtDiaInicial->SetText(Consiste::NomeSemana(depInicial->GetDate()));
}

void TfrmCadAuto::depFinalExit(TObject*) {
    depFinal->CheckValidDate();
    edtDiaFinal->SetText(Consiste::NomeSemana(depFinal->GetDate()));
}

void TfrmCadAuto::rbtIncluirClick(TObject*) {
    edtDescricao->SetEnabled(true);
    edtDescricao->SetColor(clWindow);
}

void TfrmCadAuto::rbtExcluirClick(TObject*) {
    // Clearing the text means that switching back to inclusion starts with an empty description,
    // not the earlier one.
    edtDescricao->SetText(QString());
    edtDescricao->SetEnabled(false);
    edtDescricao->SetColor(clMenu);
}

void TfrmCadAuto::vd_Data() {
    depInicial->CheckValidDate();
    depFinal->CheckValidDate();
    // The helper has no way to stop its caller by a return value, so ending at the first failure
    // rests on MensErro not returning when passed true.
    const auto refuse = [this](TDateEditPlus& field, const char* key) {
        field.SetFocus();
        Consiste::MensErro(msgPadrao->Msg(QString::fromLatin1(key)), true);
    };
    // The empty checks come before the comparison, so a missing date gets its own message and not
    // the one about order.
    if (Consiste::EmptyString(depInicial->Text())) refuse(*depInicial, "DTINI_VAZIA");
    if (Consiste::EmptyString(depFinal->Text())) refuse(*depFinal, "DTFIN_VAZIA");
    if (depFinal->GetDate() < depInicial->GetDate()) refuse(*depFinal, "DTFIN_MENOR");
}

void TfrmCadAuto::sbtConfirmaClick(TObject*) {
    vd_Data();
    // Copied only after vd_Data has accepted the fields; from here on the work uses these members,
    // not the fields.
    firstDate_ = depInicial->GetDate();
    lastDate_ = depFinal->GetDate();
    // One less than the number of days: the bar is full once the last but one day is written.
    pgbProgresso->SetMax(static_cast<int>(lastDate_ - firstDate_));
    if (rbtIncluir->Checked()) Include();
    if (rbtExcluir->Checked()) Exclude();
    TfrmCalendOper& screen = *frmCalendOper;
    // The buttons follow the freshly fetched rows, not the operation chosen: excluding part of the
    // operator's days can still leave some, and then change and delete stay available.
    screen.FetchFeriOper();
    const bool noDays = screen.cdsFeriOper->IsEmpty();
    screen.SetCommandEnabled(*screen.sbtIncluir, noDays);
    screen.SetCommandEnabled(*screen.sbtAlterar, !noDays);
    screen.SetCommandEnabled(*screen.sbtExcluir, !noDays);
    ShowLastDate(LastDay());
    Close();
}

void TfrmCadAuto::Include() {
    TfrmCalendOper& screen = *frmCalendOper;
    try {
        // The lookup fills cdsVerFeriOper, a separate data set, so the rows in cdsFeriOper are
        // untouched while the range is checked. It comes before the first Insert, so that a
        // refused range has written nothing.
        FeriOperService::Fetch(
            *screen.netCalendOper, QStringLiteral("GetDtFeriOper"),
            [&] {
                return std::vector<TRemoteArg>{TRemoteArg::Text(screen.medCdOperador->Text()),
                                               TRemoteArg::DateRef(firstDate_),
                                               TRemoteArg::DateRef(lastDate_)};
            },
            *screen.cdsVerFeriOper);
        if (!screen.cdsVerFeriOper->IsEmpty()) {
            depInicial->SetFocus();
            Consiste::MensErro(msgPadrao->Msg(QStringLiteral("DT_CAD")), true);
        }
        // Both ends are included: from the 3rd to the 5th this posts three rows, and equal dates
        // post one.
        for (TDateTime day = firstDate_; day <= lastDate_; day += 1) {
            screen.cdsFeriOper->Insert();
            screen.cdsFeriOperCDOPERADOR->SetAsString(screen.medCdOperador->Text());
            screen.cdsFeriOperDTFERIOPER->SetAsDateTime(day);
            screen.cdsFeriOperDSFERIOPER->SetAsString(edtDescricao->Text());
            screen.cdsFeriOper->Post();
            pgbProgresso->SetPosition(pgbProgresso->Position() + 1);
        }
        ShowLastDate(LastDay());
    } catch (...) {
        Showavi::DeactiveShowAvi();
        // Rethrowing keeps sbtConfirmaClick from going on to its refresh and Close as if the range
        // had been written.
        throw;
    }
}

void TfrmCadAuto::Exclude() {
    TfrmCalendOper& screen = *frmCalendOper;
    FeriOperService::RemoveRange(*screen.netCalendOper, *screen.cdsFeriOper,
                                 screen.medCdOperador->Text(), firstDate_, lastDate_);
    // For a range ending on 31 January this passes 32; sbtConfirmaClick places the calendar again
    // with 31 after its fetch.
    ShowLastDate(LastDay() + 1);
}

TDateTime TfrmCadAuto::ShownLastDate() const {
    const TSpinEdit& year = *frmCalendOper->spcAno;
    // If the year field ended at 2050, a last date of 5 March 2051 would become 31 December 2050.
    // The field's minimum must not exceed its maximum, which std::clamp requires.
    return std::clamp(lastDate_, EncodeDate(year.MinValue(), 1, 1),
                      EncodeDate(year.MaxValue(), 12, 31));
}

int TfrmCadAuto::LastDay() const {
    return QDateFromDateTime(ShownLastDate()).day();
}

void TfrmCadAuto::ShowLastDate(int dayValue) {
    int year = 0, month = 0, day = 0;
    // Year and month come from the limited date, so the calendar picked by month belongs to the
    // year put in the header.
    DecodeDate(ShownLastDate(), year, month, day);
    TfrmCalendOper& screen = *frmCalendOper;
    screen.spcAno->SetValue(year);
    TDBCalendar& calendar = *screen.Calendar(month);
    calendar.SetDateElement(1, year);
    calendar.SetDateElement(2, month);
    calendar.SetDateElement(3, dayValue);
    calendar.SetFocus();
}

void TfrmCadAuto::sbtCancelClick(TObject* Sender) {
    TfrmRotiGeral::sbtCancelClick(Sender);
    // The screen's own cancel handler is called directly, with its button as the sender, just as a
    // click there would pass it.
    frmCalendOper->sbtCancelarClick(frmCalendOper->sbtCancelar);
}

void TfrmCadAuto::FormClose(TObject* Sender, TCloseAction& Action) {
    TfrmRotiGeral::FormClose(Sender, Action);
    frmCalendOper->CancelAndResumeDisplay();
}
