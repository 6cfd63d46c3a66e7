// TfrmCalendOper, the "Calendário de Dias não Úteis por Operador" screen (code KOV13000): an
// operator and a year in the header, the operator's non-working days marked in twelve month
// calendars, and the command bar that adds, changes and removes days.
//
// The calendars are reached by building their names ("dbc" and "lbl" + month); the selected
// calendar is the one painted in clWindow, the focused one the one that has the input focus.
#pragma once

#include "core/DateTime.h"
#include "forms/PadraoSimples.h"

class TADOIBQuery;
class TBtnPesquisa;
class TClientDataSet;
class TDataSet;
class TDateTimeField;
class TDBCalendar;
class TEdit;
class TMaskEdit;
class TNetConnection;
class TPageControl;
class TPanel;
class TScrollBox;
class TSpinEdit;
class TStringField;
class TTabSheet;

class TfrmCalendOper : public TfrmPadraoSimples {
    KOV_CLASS(TfrmCalendOper)
public:
    explicit TfrmCalendOper(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("Cli_KOV13000"); }

    // The calendars are dbc1 to dbc12, one a month; every pass over them runs 1 to 12.
    static constexpr int kMonths = 12;

    // Month calendar and caption of month n (1 to 12), by name.
    TDBCalendar* Calendar(int month) const;
    TLabel* MonthLabel(int month) const;
    // The selected calendar is recognised by its colour.
    static bool IsSelected(const TDBCalendar& calendar);
    // The dataset behind dtsPadrao (always cdsFeriOper), whose display the dialogs suspend.
    TDataSet& DisplayedDays() const;
    // The dialogs' last step on every way out: drop a pending change of the displayed days and
    // end a suspension of their display left pending (each harmless when there is none).
    void CancelAndResumeDisplay();
    // The operator's days for the code in the header, fetched into cdsFeriOper.
    void FetchFeriOper();
    // Locates the header operator's row for that date in cdsFeriOper (the current row stays when
    // there is none) and tells whether the current row is now exactly that row: same code text,
    // same date-time value.
    bool LocateDay(TDateTime date);

    // ---- lifecycle
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // ---- header
    void panCodigoEnter(TObject* Sender);
    void panCodigoExit(TObject* Sender);
    void medCdOperadorEnter(TObject* Sender);
    void medCdOperadorChange(TObject* Sender);
    void medCdOperadorExit(TObject* Sender);
    void btnOperadorBeforePesq(TObject* Sender, bool& Flag);
    void btnOperadorAfterPesq(TObject* Sender);
    void spcAnoChange(TObject* Sender);
    void spcAnoExit(TObject* Sender);
    void spcAnoKeyPress(TObject* Sender, QChar& Key);
    // A failed check shows its message, moves the focus to the field and raises.
    void Vd_Operador(bool obrigatorio);
    void Vd_Data(bool obrigatorio);

    // ---- calendars
    void GenericOnEnter(TObject* Sender);
    void GenericChange(TObject* Sender);
    void dbc1Click(TObject* Sender);
    void dbc1DblClick(TObject* Sender);
    void dbc1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void dbc1Exit(TObject* Sender);
    void scbFormularioExit(TObject* Sender);

    // ---- command bar
    void dtsPadraoStateChange(TObject* Sender);
    void sbtIncluirClick(TObject* Sender);
    void sbtAlterarClick(TObject* Sender);
    void sbtExcluirClick(TObject* Sender);
    void sbtVerificarClick(TObject* Sender);
    void sbtCancelarClick(TObject* Sender);
    void sbtConfirmarClick(TObject* Sender);
    void sbtAtualizaAutoClick(TObject* Sender);

    // ---- data
    void cdsFeriOperAfterPost(TDataSet* DataSet);
    void cdsFeriOperAfterDelete(TDataSet* DataSet);
    void netCalendOperBeforeConnect(TObject* Sender);

    // ---- components of this screen (the dialogs reach them through frmCalendOper)
    TPanel* panCodigo = nullptr;
    TLabel* lblOperador = nullptr;
    TMaskEdit* medCdOperador = nullptr;
    TBtnPesquisa* btnOperador = nullptr;
    TEdit* edtNmOperador = nullptr;
    TLabel* LblAno = nullptr;
    TSpinEdit* spcAno = nullptr;
    TPageControl* pgcPadrao = nullptr;
    TTabSheet* tshFormulario = nullptr;
    TPanel* panFormulario = nullptr;
    TScrollBox* scbFormulario = nullptr;
    TButtonFlat* sbtAtualizaAuto = nullptr;
    TMenuItem* N1 = nullptr;
    TClientDataSet* cdsFeriOper = nullptr;
    TStringField* cdsFeriOperCDOPERADOR = nullptr;
    TDateTimeField* cdsFeriOperDTFERIOPER = nullptr;
    TStringField* cdsFeriOperDSFERIOPER = nullptr;
    TClientDataSet* cdsPesqOper = nullptr;
    TDateTimeField* cdsPesqOperDTFERIOPER = nullptr;
    TClientDataSet* cdsVerFeriOper = nullptr;
    TStringField* cdsVerFeriOperCDOPERADOR = nullptr;
    TDateTimeField* cdsVerFeriOperDTFERIOPER = nullptr;
    TStringField* cdsVerFeriOperDSFERIOPER = nullptr;
    TNetConnection* netCalendOper = nullptr;
    TADOIBQuery* qryOperador = nullptr;
    TStringField* qryOperadorCDOPERADOR = nullptr;
    TStringField* qryOperadorNMOPERADOR = nullptr;
    TDataSource* dtsOperador = nullptr;

private:
    void RegisterHandlers();
    void LinkComponents();
    bool Editing() const;
    // Each calendar on its own month (dbcN on month N).
    void SetCalendarMonths();
    // The selected and unselected looks of calendar n: caption colour, calendar colour, current
    // day.
    void PaintSelected(int month);
    void PaintUnselected(int month);
    // The day of the focused calendar as the server reports it ("" when none or no calendar
    // has the focus).
    QString FocusedDayOnServer();
    void ShowFocusedDescription();
};
