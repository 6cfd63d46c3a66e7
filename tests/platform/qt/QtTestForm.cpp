/*
 * Ties the names used in the form's resource to its methods and fields, and turns each event into
 * one line of text that a test can compare.
 */
#include "QtTestForm.h"

#include "core/Exceptions.h"

TQtTestForm::TQtTestForm(TComponent* owner) : TForm(owner) {
    RegisterHandler("sbtGravarClick", &TQtTestForm::sbtGravarClick);
    RegisterHandler("dbcMesClick", &TQtTestForm::dbcMesClick);
    RegisterHandler("dbcMesDblClick", &TQtTestForm::dbcMesDblClick);
    Link(panTopo, "panTopo");
    Link(lblNome, "lblNome");
    Link(edtNome, "edtNome");
    Link(edtCodigo, "edtCodigo");
    Link(sbtGravar, "sbtGravar");
    Link(dbcMes, "dbcMes");
    Link(spcAno, "spcAno");
    Link(medCodigo, "medCodigo");
    Link(depData, "depData");
    RegisterHandler("EditChange", &TQtTestForm::EditChange);
    RegisterHandler("spcAnoKeyPress", &TQtTestForm::spcAnoKeyPress);
    Link(mnuGravar, "mnuGravar");
}

void TQtTestForm::sbtGravarClick(TObject*) {
    transcript << "gravar";
    // Thrown after the line is written, so a test can tell a handler that failed from one that
    // never ran.
    if (!failure.isEmpty()) throw Exception(failure);
}

void TQtTestForm::dbcMesClick(TObject*) {
    transcript << QStringLiteral("click %1").arg(dbcMes->Day());
}

void TQtTestForm::dbcMesDblClick(TObject*) {
    transcript << QStringLiteral("dblclick %1").arg(dbcMes->Day());
}

void TQtTestForm::EditChange(TObject* sender) {
    // The cast is unchecked: only a TEdit may have this handler. The name in the line tells the
    // edits apart.
    const auto* edit = static_cast<TEdit*>(sender);
    transcript << QStringLiteral("change %1 %2").arg(edit->Name(), edit->Text());
}

void TQtTestForm::spcAnoKeyPress(TObject*, QChar& key) {
    // Written before the key is cleared, so a discarded "-" still shows in the transcript.
    transcript << QStringLiteral("keypress %1").arg(key);
    if (key == QLatin1Char('-')) key = QChar();
}
