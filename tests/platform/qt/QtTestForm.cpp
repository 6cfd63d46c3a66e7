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
    Link(mnuGravar, "mnuGravar");
}

void TQtTestForm::sbtGravarClick(TObject*) {
    transcript << "gravar";
    if (!failure.isEmpty()) throw Exception(failure);
}

void TQtTestForm::dbcMesClick(TObject*) {
    transcript << QStringLiteral("click %1").arg(dbcMes->Day());
}

void TQtTestForm::dbcMesDblClick(TObject*) {
    transcript << QStringLiteral("dblclick %1").arg(dbcMes->Day());
}
