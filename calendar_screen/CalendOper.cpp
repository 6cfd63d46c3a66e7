/*
 * Shows one operator's recorded days on a calendar per month and lets them be added, changed and
 * deleted. Leaving the header checks the operator code, fetches the days into cdsFeriOper and
 * links the calendars to it. From then on inSelectDbc holds the number of the selected month, 0
 * for none, while the command handlers recognise that month by its colour. A post or delete in
 * cdsFeriOper is passed to the server by the AfterPost and AfterDelete handlers.
 * dtsPadraoStateChange sets the command buttons, asking the server whether the focused day is
 * recorded.
 */
#include "CalendOper.h"

#include "Cli_KOV13000.h"
#include "auto_registration/Cli_KOV13002.h"
#include "controls/ButtonFlat.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/MaskEdit.h"
#include "controls/MenuItem.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "controls/ScrollBox.h"
#include "controls/SpinEdit.h"
#include "controls/TabSheet.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "data/ADOIBQuery.h"
#include "data/BtnPesquisa.h"
#include "data/ClientDataSet.h"
#include "data/DBCalendar.h"
#include "data/DBText.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"
#include "description_dialog/Cli_KOV13010.h"
#include "net/NetConnection.h"
#include "service/FeriOperService.h"
#include "services/Consiste.h"
#include "services/Messages.h"
#include "services/Orvalo.h"
#include "services/Showavi.h"
#include "wire/OperatorCode.h"
#include "wire/Protocol.h"

namespace {

namespace protocol = kov::wire::protocol;

const QString kDayField = QLatin1String(protocol::kDtFeriOper);
const QString kDescriptionField = QLatin1String(protocol::kDsFeriOper);
// A day of cdsFeriOper is found by its operator and its date.
const QString kDayKey = QLatin1String(protocol::kCdOperador) + u';' + kDayField;

// Runs the action and then the cleanup, also when the action throws (the exception passes on).
template <class Action, class Cleanup>
void WithCleanup(Action action, Cleanup cleanup) {
    try {
        action();
    } catch (...) {
        cleanup();
        throw;
    }
    // This call stands outside the try: inside it, a cleanup that throws would be run a second
    // time by the handler.
    cleanup();
}

// Runs the action with the display of the days suspended, resumed on every path.
template <class Action>
void WithDisplaySuspended(TDataSet& days, Action action) {
    // The data set is bound before the action runs, so the one disabled here is the one enabled
    // again, even if the action gives dtsPadrao another.
    days.DisableControls();
    WithCleanup(action, [&days] { days.EnableControls(); });
}

}  // namespace

TfrmCalendOper::TfrmCalendOper(TComponent* owner) : TfrmPadraoSimples(owner) {
    RegisterHandlers();
    LinkComponents();
}

// Ties handler names to methods. The compiler does not compare the strings with anything, so a
// wrong one shows only at run time.
void TfrmCalendOper::RegisterHandlers() {
    RegisterHandler("FormCreate", &TfrmCalendOper::FormCreate);
    RegisterHandler("FormActivate", &TfrmCalendOper::FormActivate);
    RegisterHandler("FormKeyDown", &TfrmCalendOper::FormKeyDown);
    RegisterHandler("FormClose", &TfrmCalendOper::FormClose);
    RegisterHandler("panCodigoEnter", &TfrmCalendOper::panCodigoEnter);
    RegisterHandler("panCodigoExit", &TfrmCalendOper::panCodigoExit);
    RegisterHandler("medCdOperadorEnter", &TfrmCalendOper::medCdOperadorEnter);
    RegisterHandler("medCdOperadorChange", &TfrmCalendOper::medCdOperadorChange);
    RegisterHandler("medCdOperadorExit", &TfrmCalendOper::medCdOperadorExit);
    RegisterHandler("btnOperadorBeforePesq", &TfrmCalendOper::btnOperadorBeforePesq);
    RegisterHandler("btnOperadorAfterPesq", &TfrmCalendOper::btnOperadorAfterPesq);
    RegisterHandler("spcAnoChange", &TfrmCalendOper::spcAnoChange);
    RegisterHandler("spcAnoExit", &TfrmCalendOper::spcAnoExit);
    RegisterHandler("spcAnoKeyPress", &TfrmCalendOper::spcAnoKeyPress);
    RegisterHandler("GenericOnEnter", &TfrmCalendOper::GenericOnEnter);
    RegisterHandler("GenericChange", &TfrmCalendOper::GenericChange);
    RegisterHandler("dbc1Click", &TfrmCalendOper::dbc1Click);
    RegisterHandler("dbc1DblClick", &TfrmCalendOper::dbc1DblClick);
    RegisterHandler("dbc1KeyDown", &TfrmCalendOper::dbc1KeyDown);
    RegisterHandler("dbc1Exit", &TfrmCalendOper::dbc1Exit);
    RegisterHandler("scbFormularioExit", &TfrmCalendOper::scbFormularioExit);
    RegisterHandler("dtsPadraoStateChange", &TfrmCalendOper::dtsPadraoStateChange);
    RegisterHandler("sbtIncluirClick", &TfrmCalendOper::sbtIncluirClick);
    RegisterHandler("sbtAlterarClick", &TfrmCalendOper::sbtAlterarClick);
    RegisterHandler("sbtExcluirClick", &TfrmCalendOper::sbtExcluirClick);
    RegisterHandler("sbtVerificarClick", &TfrmCalendOper::sbtVerificarClick);
    RegisterHandler("sbtCancelarClick", &TfrmCalendOper::sbtCancelarClick);
    RegisterHandler("sbtConfirmarClick", &TfrmCalendOper::sbtConfirmarClick);
    RegisterHandler("sbtAtualizaAutoClick", &TfrmCalendOper::sbtAtualizaAutoClick);
    RegisterHandler("cdsFeriOperAfterPost", &TfrmCalendOper::cdsFeriOperAfterPost);
    RegisterHandler("cdsFeriOperAfterDelete", &TfrmCalendOper::cdsFeriOperAfterDelete);
    RegisterHandler("netCalendOperBeforeConnect", &TfrmCalendOper::netCalendOperBeforeConnect);
}

// Fills component pointers by name. The month calendars and their labels are not among them:
// Calendar and MonthLabel look those up by number when they are needed.
void TfrmCalendOper::LinkComponents() {
    Link(panCodigo, "panCodigo");
    Link(lblOperador, "lblOperador");
    Link(medCdOperador, "medCdOperador");
    Link(btnOperador, "btnOperador");
    Link(edtNmOperador, "edtNmOperador");
    Link(LblAno, "LblAno");
    Link(spcAno, "spcAno");
    Link(pgcPadrao, "pgcPadrao");
    Link(tshFormulario, "tshFormulario");
    Link(panFormulario, "panFormulario");
    Link(scbFormulario, "scbFormulario");
    Link(sbtAtualizaAuto, "sbtAtualizaAuto");
    Link(N1, "N1");
    Link(cdsFeriOper, "cdsFeriOper");
    Link(cdsFeriOperCDOPERADOR, "cdsFeriOperCDOPERADOR");
    Link(cdsFeriOperDTFERIOPER, "cdsFeriOperDTFERIOPER");
    Link(cdsFeriOperDSFERIOPER, "cdsFeriOperDSFERIOPER");
    Link(cdsPesqOper, "cdsPesqOper");
    Link(cdsPesqOperDTFERIOPER, "cdsPesqOperDTFERIOPER");
    Link(cdsVerFeriOper, "cdsVerFeriOper");
    Link(cdsVerFeriOperCDOPERADOR, "cdsVerFeriOperCDOPERADOR");
    Link(cdsVerFeriOperDTFERIOPER, "cdsVerFeriOperDTFERIOPER");
    Link(cdsVerFeriOperDSFERIOPER, "cdsVerFeriOperDSFERIOPER");
    Link(netCalendOper, "netCalendOper");
    Link(qryOperador, "qryOperador");
    Link(qryOperadorCDOPERADOR, "qryOperadorCDOPERADOR");
    Link(qryOperadorNMOPERADOR, "qryOperadorNMOPERADOR");
    Link(dtsOperador, "dtsOperador");
}

// ---------------------------------------------------------------------------------------------
// Helpers

TDBCalendar* TfrmCalendOper::Calendar(int month) const {
    // Month 3 is the component "dbc3". Callers pass 1 to kMonths.
    return FindAs<TDBCalendar>(*this, QStringLiteral("dbc%1").arg(month));
}

TLabel* TfrmCalendOper::MonthLabel(int month) const {
    return FindAs<TLabel>(*this, QStringLiteral("lbl%1").arg(month));
}

// The colour is the state: PaintSelected sets clWindow and PaintUnselected clBtnFace. Changing a
// colour there without changing this test would alter which month the change and delete commands
// act on.
bool TfrmCalendOper::IsSelected(const TDBCalendar& calendar) {
    return calendar.Color() == clWindow;
}

bool TfrmCalendOper::Editing() const {
    return cdsFeriOper->Editing();
}

// The data set dtsPadrao points to at this moment, which panCodigoExit makes cdsFeriOper. It is
// dereferenced unchecked, so dtsPadrao must have one.
TDataSet& TfrmCalendOper::DisplayedDays() const {
    return *dtsPadrao->DataSet();
}

// Expects the caller to have called DisableControls on the same data set, since it ends that
// suspension along with the pending edit.
void TfrmCalendOper::CancelAndResumeDisplay() {
    DisplayedDays().Cancel();
    DisplayedDays().EnableControls();
}

// The operator code is read inside the lambda, so the request carries the text the field holds
// when Fetch asks for the arguments.
void TfrmCalendOper::FetchFeriOper() {
    FeriOperService::Fetch(
        *netCalendOper, QStringLiteral("GetFeriOper"),
        [this] { return std::vector<TRemoteArg>{TRemoteArg::Text(medCdOperador->Text())}; },
        *cdsFeriOper);
}

// Moves cdsFeriOper to the day, which callers rely on to show or delete the current record.
// Locate's own result is not used: the record reached is compared with what was sought. The code
// is compared as text, so "1" does not match "000000000001".
bool TfrmCalendOper::LocateDay(TDateTime date) {
    const QString code = medCdOperador->Text();
    cdsFeriOper->Locate(kDayKey, {code, date});
    return cdsFeriOperCDOPERADOR->AsString() == code && cdsFeriOperDTFERIOPER->AsDateTime() == date;
}

// Changes the looks only. Whoever calls it also has to keep inSelectDbc in step, as GenericOnEnter
// does.
void TfrmCalendOper::PaintSelected(int month) {
    MonthLabel(month)->Font().SetColor(clBlack);
    Calendar(month)->SetColor(clWindow);
    Calendar(month)->SetShowCurrentDay(true);
}

void TfrmCalendOper::PaintUnselected(int month) {
    MonthLabel(month)->Font().SetColor(clGray);
    Calendar(month)->SetColor(clBtnFace);
    Calendar(month)->SetShowCurrentDay(false);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void TfrmCalendOper::FormCreate(TObject* Sender) {
    TfrmPadraoSimples::FormCreate(Sender);
    Showavi::ActiveShowAvi(Application().MainForm(), TShowAvi::Connecting);
    netCalendOper->SetConnected(true);
    Showavi::DeactiveShowAvi();
    Refresh();
    // The months are set whether or not the fetch succeeds: a screen whose first fetch failed is
    // still used once its connection comes back, and a calendar left on its design month would
    // show and save days of the wrong month. boPrimVez stays False after that failure.
    WithCleanup([this] { FetchFeriOper(); }, [this] { SetCalendarMonths(); });
    boPrimVez = true;
}

void TfrmCalendOper::SetCalendarMonths() {
    // Element 2 is the month, as 1 is the year and 3 the day where FocusedDayOnServer builds a
    // date. Calendar n thus stands on month n.
    for (int n = 1; n <= kMonths; ++n) Calendar(n)->SetDateElement(2, n);
}

void TfrmCalendOper::FormActivate(TObject*) {
    Refresh();
    // Coming back to the form later ends here, so the operator and year chosen in the meantime are
    // kept.
    if (!boPrimVez) return;
    FetchFeriOper();
    medCdOperador->SetText(Orvalo::Operador());
    edtNmOperador->SetText(Orvalo::NomeOperador());
    cdsFeriOper->Locate(kDayKey, {Orvalo::Operador(), DateToStr(Clock::Date())});
    boPrimVez = false;
    inSelectDbc = 0;
    // The displayed days are closed again. panCodigoExit fetches them once the operator code has
    // been checked.
    dtsPadrao->DataSet()->Close();
    spcAno->SetValue(FormatDateTime(QStringLiteral("YYYY"), Clock::Date()).toInt());
}

void TfrmCalendOper::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    TfrmPadraoSimples::FormKeyDown(Sender, Key, Shift);
    if (Key == vk::F12 && medCdOperador->Enabled()) medCdOperador->SetFocus();
}

void TfrmCalendOper::FormClose(TObject* Sender, TCloseAction& Action) {
    boStCriado = false;
    netCalendOper->SetConnected(false);
    TfrmPadraoSimples::FormClose(Sender, Action);
}

// ---------------------------------------------------------------------------------------------
// Header

void TfrmCalendOper::panCodigoEnter(TObject*) {
    for (TButtonFlat* command : {sbtIncluir, sbtAlterar, sbtExcluir, sbtVerificar})
        SetCommandEnabled(*command, false);
    sbtAtualizaAuto->SetEnabled(false);
    for (int n = 1; n <= kMonths; ++n) {
        Calendar(n)->SetDataField(QString());
        Calendar(n)->Repaint();
    }
}

void TfrmCalendOper::panCodigoExit(TObject*) {
    // If the check throws, nothing below runs: the calendars stay unlinked and the commands stay
    // as panCodigoEnter left them.
    Vd_Operador(true);
    // Has to precede the suspension, because DisplayedDays takes the data set from dtsPadrao.
    dtsPadrao->SetDataSet(cdsFeriOper);
    WithDisplaySuspended(DisplayedDays(), [this] {
        FetchFeriOper();
        for (int n = 1; n <= kMonths; ++n) Calendar(n)->SetDataField(kDayField);
        SetCommandEnabled(*sbtAlterar, true);
        SetCommandEnabled(*sbtVerificar, true);
        sbtAtualizaAuto->SetEnabled(true);
        // This ends in dtsPadraoStateChange, which sets sbtAlterar and sbtVerificar again from the
        // focused day and the fetched rows. sbtAtualizaAuto is not among the buttons it sets, so
        // that one stays enabled.
        GenericChange(Calendar(1));
    });
}

void TfrmCalendOper::medCdOperadorEnter(TObject*) {
    // With no month selected, the calendar entered next is painted as a new selection, even if it
    // is the one left before.
    inSelectDbc = 0;
}

void TfrmCalendOper::medCdOperadorChange(TObject*) {
    // Keeps the name of the former operator from standing beside a new code.
    edtNmOperador->SetText(QString());
}

void TfrmCalendOper::medCdOperadorExit(TObject*) {
    // An empty code is let through here, so the user can move on to the search button.
    // panCodigoExit is where it becomes compulsory.
    Vd_Operador(false);
}

void TfrmCalendOper::Vd_Operador(bool obrigatorio) {
    try {
        // Decided on the text as typed, before padding rewrites the field.
        const bool empty = Consiste::EmptyString(medCdOperador->Text());
        medCdOperador->SetText(kov::wire::OperatorCode::padded(medCdOperador->Text()));
        if (empty && obrigatorio)
            Consiste::MensErro(msgPadrao->Msg(QStringLiteral("Oper_ni")), true);
        if (!empty) {
            qryOperador->Close();
            qryOperador->ParamByName(QStringLiteral("P_CDOPERADOR"))
                .SetValue(medCdOperador->Text());
            qryOperador->ParamByName(QStringLiteral("P_TCDOPERADOR")).SetValue(QString());
            qryOperador->Open();
            // Taken before the test for an empty result, so the name already reflects this query
            // when an unknown code is reported.
            edtNmOperador->SetText(qryOperadorNMOPERADOR->AsString());
            if (qryOperador->IsEmpty())
                Consiste::MensErro(msgPadrao->Msg(QStringLiteral("Oper_nc")), true);
        }
    } catch (...) {
        // Whatever failed, the query included, the user is put back on the code and the exception
        // goes on, which stops panCodigoExit before it fetches.
        if (medCdOperador->Enabled()) medCdOperador->SetFocus();
        throw;
    }
}

void TfrmCalendOper::btnOperadorBeforePesq(TObject*, bool&) {
    // The search opens the query with "T" in P_TCDOPERADOR and no code, where Vd_Operador supplies
    // a code and no "T". Both close it first, so that the new parameters count at the next Open.
    qryOperador->Close();
    qryOperador->ParamByName(QStringLiteral("P_CDOPERADOR")).SetValue(QString());
    qryOperador->ParamByName(QStringLiteral("P_TCDOPERADOR")).SetValue(QStringLiteral("T"));
    qryOperador->Open();
}

void TfrmCalendOper::btnOperadorAfterPesq(TObject*) {
    // The code goes first, since a change of it clears the name in medCdOperadorChange.
    medCdOperador->SetText(qryOperadorCDOPERADOR->AsString());
    edtNmOperador->SetText(qryOperadorNMOPERADOR->AsString());
}

void TfrmCalendOper::spcAnoKeyPress(TObject*, QChar& Key) {
    // A null character cancels the key, so signs and the comma are not typed into the year.
    // Vd_Data still judges the whole text on exit.
    if (Key == '-' || Key == '+' || Key == ',') Key = QChar();
}

void TfrmCalendOper::spcAnoChange(TObject*) {
    for (int n = 1; n <= kMonths; ++n) {
        // Element 1 is the year. The two commands were set for a day of the former year, so they
        // stay off until dtsPadraoStateChange judges the new one.
        Calendar(n)->SetDateElement(1, spcAno->Value());
        SetCommandEnabled(*sbtIncluir, false);
        SetCommandEnabled(*sbtVerificar, false);
    }
}

void TfrmCalendOper::spcAnoExit(TObject*) {
    Vd_Data(true);
}

void TfrmCalendOper::Vd_Data(bool obrigatorio) {
    try {
        const QString text = spcAno->Text();
        if (Consiste::EmptyString(text)) {
            if (obrigatorio) Consiste::MensErro(msgPadrao->Msg(QStringLiteral("Ano_ni")), true);
            return;
        }
        // The accepted range is the field's own, so that a resource can widen it with its message.
        bool whole = false;
        // For "20a4" the conversion leaves whole false, and the error follows whatever the range
        // is. Both ends of the range are themselves accepted.
        const int year = text.toInt(&whole);
        if (!whole || year < spcAno->MinValue() || year > spcAno->MaxValue())
            Consiste::MensErro(msgPadrao->Msg(QStringLiteral("Ano_Inv")), true);
    } catch (...) {
        spcAno->SetFocus();
        throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Calendars

void TfrmCalendOper::GenericOnEnter(TObject* Sender) {
    // The Tag of a calendar must be its month number: it is used below to find the calendar and
    // its label. The cast is unchecked, so this handler belongs on components only.
    const int entered = static_cast<TComponent*>(Sender)->Tag();
    // Posting raises cdsFeriOperAfterPost, so a pending edit is saved before the selection moves.
    if (Editing()) cdsFeriOper->Post();
    // Going from month 3 to month 5 paints 5, greys 3 and stores 5. Entering the selected month
    // again changes nothing, and from 0 there is no former month to grey.
    if (entered != inSelectDbc) {
        PaintSelected(entered);
        if (inSelectDbc != 0) PaintUnselected(inSelectDbc);
        inSelectDbc = entered;
    }
    // Month 1 also gets its selected colours when it was already the selection and the block above
    // was passed over.
    if (inSelectDbc == 1) {
        MonthLabel(1)->Font().SetColor(clBlack);
        Calendar(1)->SetColor(clWindow);
    }
    // dbc1DblClick raises the flag before calling CriaDescFeriOper, and the next entry fetches the
    // days anew. The flag drops only after that succeeds, so a failed fetch is tried again at the
    // following entry.
    if (boDblClick) {
        WithDisplaySuspended(DisplayedDays(), [this] { sbtVerificarClick(sbtVerificar); });
        boDblClick = false;
    }
    boPassarChange = false;
    // While boPassarChange is false, dbc1Click does nothing unless Tab was pressed. The cleanup
    // sets it without capturing this, so it has static storage: left false by an exception, it
    // would go on muting clicks even in a form created later.
    WithCleanup(
        [this] {
            dbc1Click(Calendar(1));
            dtsPadraoStateChange(dtsPadrao);
        },
        [] { boPassarChange = true; });
}

void TfrmCalendOper::GenericChange(TObject*) {
    if (Editing()) cdsFeriOper->Post();
    // Runs before the flag is lowered, unlike in GenericOnEnter, so the description follows the
    // date just chosen without needing Tab.
    dbc1Click(Calendar(1));
    boPassarChange = false;
    WithCleanup([this] { dtsPadraoStateChange(dtsPadrao); }, [] { boPassarChange = true; });
}

// The sender is not looked at: ShowFocusedDescription finds the focused calendar itself, which is
// why callers can pass Calendar(1) whatever the month.
void TfrmCalendOper::dbc1Click(TObject*) {
    if (!boPassarChange && !boTestaTab) return;
    // One Tab lets one call through, so the flag is used up here.
    boTestaTab = false;
    dbtNome->SetDataField(QString());
    ShowFocusedDescription();
}

void TfrmCalendOper::ShowFocusedDescription() {
    for (int n = 1; n <= kMonths; ++n) {
        TDBCalendar* calendar = Calendar(n);
        if (!calendar->Focused()) continue;
        // A hit leaves cdsFeriOper on the day, so linking dbtNome to the description field is
        // enough to show its text. A day without a record gets a blank. With no calendar focused,
        // dbtNome stays unlinked, as dbc1Click left it.
        if (LocateDay(calendar->CalendarDate())) {
            cdsFeriOper->DisableControls();
            dbtNome->SetDataField(kDescriptionField);
            cdsFeriOper->EnableControls();
        } else {
            dbtNome->SetDataField(QString());
        }
    }
}

void TfrmCalendOper::dbc1DblClick(TObject*) {
    boDblClick = true;
    CriaDescFeriOper();
}

void TfrmCalendOper::dbc1KeyDown(TObject*, Word& Key, TShiftState) {
    // Lets the next dbc1Click through even if boPassarChange is false at that time, so the
    // description keeps up when the user moves by keyboard.
    if (Key == vk::Tab) boTestaTab = true;
}

void TfrmCalendOper::dbc1Exit(TObject*) {
    dbc1Click(Calendar(1));
}

void TfrmCalendOper::scbFormularioExit(TObject*) {
    cdsFeriOper->Close();
    // Afterwards no month passes IsSelected, so the change and delete commands find nothing to act
    // on until a calendar is entered.
    for (int n = 1; n <= kMonths; ++n) PaintUnselected(n);
    dbtNome->SetDataField(QString());
    inSelectDbc = 0;
}

// ---------------------------------------------------------------------------------------------
// Command bar

QString TfrmCalendOper::FocusedDayOnServer() {
    // Stays empty when no calendar has the focus. Otherwise it becomes the date the server returns
    // for the focused day, at the cost of one request per call.
    QString day;
    for (int n = 1; n <= kMonths; ++n) {
        TDBCalendar* calendar = Calendar(n);
        if (!calendar->Focused()) continue;
        FeriOperService::Fetch(
            *netCalendOper, QStringLiteral("GetPesqOper"),
            [this, calendar] {
                const TDateTime date =
                    EncodeDate(calendar->GetDateElement(1), calendar->GetDateElement(2),
                               calendar->GetDateElement(3));
                return std::vector<TRemoteArg>{TRemoteArg::Text(medCdOperador->Text()),
                                               TRemoteArg::Date(date)};
            },
            *cdsPesqOper);
        day = cdsPesqOperDTFERIOPER->AsString();
    }
    return day;
}

void TfrmCalendOper::dtsPadraoStateChange(TObject*) {
    const TDataSetState state = dtsPadrao->State();
    const bool editing = state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
    // The header is locked during an edit, so the operator cannot change under a pending record.
    Consiste::SetChildEnabled(panCodigo, !editing);
    const QString day = FocusedDayOnServer();
    // A recorded day turns sbtIncluir off and the next two on; an empty answer does the reverse.
    // Each of those two reads the button set just before it, so the order of the three lines
    // matters.
    SetCommandEnabled(*sbtIncluir, Consiste::EmptyString(day));
    SetCommandEnabled(*sbtAlterar, !sbtIncluir->Enabled());
    SetCommandEnabled(*sbtExcluir, sbtAlterar->Enabled());
    SetCommandEnabled(*sbtVerificar, !cdsFeriOper->IsEmpty() && !editing);
    SetCommandEnabled(*sbtCancelar, editing);
    SetCommandEnabled(*sbtConfirmar, editing);
    SetCommandEnabled(*sbtOrdenar, false);
    SetCommandEnabled(*sbtProcurar, false);
}

void TfrmCalendOper::sbtIncluirClick(TObject*) {
    // Takes the double-click path, so boDblClick is raised here too and the next calendar entry
    // fetches the days again.
    dbc1DblClick(Calendar(1));
}

void TfrmCalendOper::sbtAlterarClick(TObject*) {
    for (int n = 1; n <= kMonths; ++n) {
        TDBCalendar* calendar = Calendar(n);
        // During an edit only the selected month stays enabled. sbtCancelarClick and
        // sbtConfirmarClick enable them all again.
        if (Editing()) calendar->SetEnabled(IsSelected(*calendar));
    }
    for (int n = 1; n <= kMonths; ++n)
        if (IsSelected(*Calendar(n))) CriaDescFeriOper();
}

void TfrmCalendOper::sbtExcluirClick(TObject*) {
    // The answer is numbered by the button's place in the list below, so "Sim" must stay first and
    // "Nao" second.
    constexpr int kYes = TMessages::kFirstButtonResult;
    constexpr int kNo = TMessages::kFirstButtonResult + 1;
    for (int n = 1; n <= kMonths; ++n) {
        TDBCalendar* calendar = Calendar(n);
        if (!IsSelected(*calendar) || cdsFeriOper->State() != TDataSetState::dsBrowse) continue;
        const int answer =
            msgPadrao->ShowMsgAlert(QStringLiteral("Excl"), TMsgDlgType::Confirmation,
                                    {QStringLiteral("Sim"), QStringLiteral("Nao")}, 0);
        if (answer == kYes) {
            Refresh();
            // Delete removes the current record, so it runs only once LocateDay has confirmed that
            // this is the chosen day. It raises cdsFeriOperAfterDelete, which saves before the
            // fetch below reads the days back.
            if (LocateDay(calendar->CalendarDate())) {
                cdsFeriOper->Delete();
                dbtNome->SetDataField(QString());
            }
        } else if (answer == kNo) {
            Refresh();
        }
        FetchFeriOper();
    }
}

void TfrmCalendOper::sbtVerificarClick(TObject*) {
    FetchFeriOper();
    // Reopens with the parameters last set, whether by Vd_Operador or by the search.
    qryOperador->Close();
    qryOperador->Open();
}

void TfrmCalendOper::sbtCancelarClick(TObject*) {
    for (int n = 1; n <= kMonths; ++n) Calendar(n)->SetEnabled(true);
    if (Editing()) cdsFeriOper->Cancel();
}

void TfrmCalendOper::sbtConfirmarClick(TObject* Sender) {
    // Comes first: if confirming throws, the other months remain disabled as sbtAlterarClick left
    // them.
    TfrmPadraoSimples::sbtConfirmarClick(Sender);
    for (int n = 1; n <= kMonths; ++n) Calendar(n)->SetEnabled(true);
}

void TfrmCalendOper::sbtAtualizaAutoClick(TObject*) {
    CriaCadAuto();
}

// ---------------------------------------------------------------------------------------------
// Data

void TfrmCalendOper::cdsFeriOperAfterPost(TDataSet*) {
    // Each post is sent at once instead of being gathered for a later save. A post made merely by
    // entering another calendar therefore reaches the server too, and may fail there.
    FeriOperService::Save(*netCalendOper, *cdsFeriOper);
}

void TfrmCalendOper::cdsFeriOperAfterDelete(TDataSet*) {
    FeriOperService::Save(*netCalendOper, *cdsFeriOper);
}

void TfrmCalendOper::netCalendOperBeforeConnect(TObject*) {
    // Host and port are read when the event comes, so a later connection uses the values Orvalo
    // holds by then.
    netCalendOper->SetHost(Orvalo::WebURL());
    netCalendOper->SetPort(Orvalo::WebPort());
}
