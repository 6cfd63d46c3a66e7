#include "Cli_KOV13000.h"

#include "CalendOper.h"
#include "core/Application.h"
#include "package/HourGlassCursor.h"

// The values are also right before the unit's initialization runs, so that a host that reads them
// right after loading the package sees the defaults.
TfrmCalendOper* frmCalendOper = nullptr;
bool boStCriado = false;
bool boPassarChange = true;
bool boPrimVez = false;
bool boDblClick = false;
bool boTestaTab = false;
int inSelectDbc = 0;

void CriaCalendOper() {
    THourGlassCursor cursor;
    if (!boStCriado) {
        Application().CreateForm(frmCalendOper);
        boStCriado = true;
    }
    frmCalendOper->Show();
}

// boPrimVez and boTestaTab are left as they are: the screen sets them itself.
void Cli_KOV13000_Initialization() {
    boStCriado = false;
    boPassarChange = true;
    boDblClick = false;
    inSelectDbc = 0;
}
