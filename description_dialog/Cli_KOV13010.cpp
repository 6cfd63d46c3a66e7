/*
 * Builds a new description dialog on every call and blocks until it closes.
 */
#include "Cli_KOV13010.h"

#include "DescOper.h"
#include "core/Application.h"
#include "package/HourGlassCursor.h"

TfrmDescOper* frmDescOper = nullptr;

void CriaDescFeriOper() {
    THourGlassCursor cursor;
    Application().CreateForm(frmDescOper);
    frmDescOper->ShowModal();
}
