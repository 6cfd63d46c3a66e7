// TfrmCadAuto, the "Cadastramento Automático" dialog (code KOV13002): includes or excludes every
// day of a date range as non-working days of the screen's operator, then shows the range's end
// date on the screen. It keeps no data of its own and works on the screen through frmCalendOper.
#pragma once

#include "core/DateTime.h"
#include "forms/RotiGeral.h"

class TBevel;
class TDateEditPlus;
class TEdit;
class TGroupBox;
class TProgressBar;
class TRadioButton;

class TfrmCadAuto : public TfrmRotiGeral {
    KOV_CLASS(TfrmCadAuto)
public:
    explicit TfrmCadAuto(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("Cli_KOV13002"); }

    void FormActivate(TObject* Sender);
    void depInicialExit(TObject* Sender);
    void depFinalExit(TObject* Sender);
    void rbtIncluirClick(TObject* Sender);
    void rbtExcluirClick(TObject* Sender);
    // The dates, in this order: valid, start given, end given, end not before start. The first
    // failure moves the focus, shows its message and ends the confirmation.
    void vd_Data();
    void sbtConfirmaClick(TObject* Sender);
    void sbtCancelClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TGroupBox* grbOperacao = nullptr;
    TRadioButton* rbtIncluir = nullptr;
    TRadioButton* rbtExcluir = nullptr;
    TLabel* lblDataInicial = nullptr;
    TLabel* lblDataFinal = nullptr;
    TBevel* bvlOperacao = nullptr;
    TDateEditPlus* depInicial = nullptr;
    TDateEditPlus* depFinal = nullptr;
    TEdit* edtDiaInicial = nullptr;
    TEdit* edtDiaFinal = nullptr;
    TGroupBox* grbDescricao = nullptr;
    TEdit* edtDescricao = nullptr;
    TProgressBar* pgbProgresso = nullptr;

private:
    // One row per day from the first date to the last, each saved on its own; refused with
    // "DT_CAD" when any day of the range is already marked.
    void Include();
    // One range removal on the server.
    void Exclude();
    // Puts the screen on the last date as it can show it (ShownLastDate): its year, the calendar
    // of its month with the given day value (which may lie past the month's end), and the focus.
    void ShowLastDate(int dayValue);
    // The last date, or for one beyond the years the year field holds the nearest day it holds,
    // so that the header and the twelve calendars never show two different years.
    TDateTime ShownLastDate() const;
    int LastDay() const;

    // The range as the server calls see it; the dates travel by reference.
    TDateTime firstDate_ = 0;
    TDateTime lastDate_ = 0;
};
