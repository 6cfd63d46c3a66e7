// Unit Cli_KOV13010: the reference to the "Descrição" dialog and its launcher, exported from the
// package.
#pragma once

class TfrmDescOper;

// The newest instance of the dialog; overwritten every time the dialog is created.
extern TfrmDescOper* frmDescOper;

extern "C" {
// Creates the dialog and shows it modally; returns once it has closed. Shows the hourglass
// meanwhile; an exception passes on unchanged, with the default cursor back.
void CriaDescFeriOper();
}
