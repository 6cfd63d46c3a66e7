/*
 * Launches the dialog: CreateForm sets frmCadAuto, then ShowModal runs on that pointer.
 */
#include "Cli_KOV13002.h"

#include "CadAuto.h"
#include "core/Application.h"
#include "package/HourGlassCursor.h"

TfrmCadAuto* frmCadAuto = nullptr;

void CriaCadAuto() {
    THourGlassCursor cursor;
    Application().CreateForm(frmCadAuto);
    frmCadAuto->ShowModal();
}
