// Unit Cli_KOV13002: the reference to the "Cadastramento Automático" dialog and its launcher,
// exported from the package.
#pragma once

class TfrmCadAuto;

// The newest instance of the dialog; overwritten every time the dialog is created.
extern TfrmCadAuto* frmCadAuto;

extern "C" {
// Creates the dialog and shows it modally; returns once it has closed. Shows the hourglass
// meanwhile; an exception passes on unchanged, with the default cursor back.
void CriaCadAuto();
}
