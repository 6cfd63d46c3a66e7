// The C interface of the package as the host loads it: dlopen the file, dlsym these names.
// Initialize before anything else, then IniProc (or a launcher) on the user-interface thread;
// Finalize before dlclose, once every form of the package is freed.
#pragma once

extern "C" {

using TUnitProc = void (*)();

// One unit of the package's unit table: its name and its counted initialization and finalization.
struct TPackageUnitEntry {
    const char* Name;
    TUnitProc Init;
    TUnitProc FInit;
};

struct TPackageInfoTable {
    int UnitCount;
    const TPackageUnitEntry* UnitInfo;
};

// Opens the calendar screen (CriaCalendOper).
void IniProc();
// Runs every unit's initialization in table order; Finalize runs the finalizations in reverse.
// Both are counted per unit: a body runs on the first initialization and the finalization on the
// last one undone, so the host may pair several of each.
void Initialize();
void Finalize();
const TPackageInfoTable* GetPackageInfoTable();

using TIniProc = decltype(&IniProc);
using TInitialize = decltype(&Initialize);
using TFinalize = decltype(&Finalize);
using TGetPackageInfoTable = decltype(&GetPackageInfoTable);
}
