// Unit Cli_KOV13000: the module-level state that the screen and its two dialogs share, and the
// screen's launcher. Everything here is exported from the package.
#pragma once

class TfrmCalendOper;

// The one instance of the screen; set by CriaCalendOper (before the screen's FormCreate runs).
extern TfrmCalendOper* frmCalendOper;
// An instance of the screen exists; set by CriaCalendOper, cleared by the screen's FormClose.
extern bool boStCriado;
// Calendar change handling may proceed; lowered around the screen's own refreshes.
extern bool boPassarChange;
// The screen's first activation is still pending; set by FormCreate, cleared by FormActivate.
extern bool boPrimVez;
// A calendar was double-clicked: the days are read again when a calendar is next entered.
extern bool boDblClick;
// Tab was pressed in a calendar.
extern bool boTestaTab;
// The selected month calendar, 1 to 12; 0 when none is selected.
extern int inSelectDbc;

extern "C" {
// Opens the screen, creating it when no instance exists. Shows the hourglass meanwhile; an
// exception passes on unchanged, with the default cursor back.
void CriaCalendOper();
}

// The unit's initialization body (run once by the package's counted unit start).
void Cli_KOV13000_Initialization();
