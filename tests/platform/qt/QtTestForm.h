// The form the view tests render: a header panel with a label and two edits, a flat button, a
// month calendar, a spin edit, a masked edit, a date edit and a main menu. Its handlers write what
// they saw to a transcript.
#pragma once

#include <QStringList>

#include "controls/ButtonFlat.h"
#include "controls/DateEditPlus.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/MaskEdit.h"
#include "controls/MenuItem.h"
#include "controls/NCalendar.h"
#include "controls/Panel.h"
#include "controls/SpinEdit.h"
#include "core/Form.h"

class TQtTestForm : public TForm {
    KOV_CLASS(TQtTestForm)
public:
    explicit TQtTestForm(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("QtViewTest"); }

    void sbtGravarClick(TObject* sender);
    void dbcMesClick(TObject* sender);
    void dbcMesDblClick(TObject* sender);
    void EditChange(TObject* sender);
    // Discards "-", as the calendar screen's year field does.
    void spcAnoKeyPress(TObject* sender, QChar& key);

    TPanel* panTopo = nullptr;
    TLabel* lblNome = nullptr;
    TEdit* edtNome = nullptr;
    TEdit* edtCodigo = nullptr;
    TButtonFlat* sbtGravar = nullptr;
    TNCalendar* dbcMes = nullptr;
    TSpinEdit* spcAno = nullptr;
    TMaskEdit* medCodigo = nullptr;
    TDateEditPlus* depData = nullptr;
    TMenuItem* mnuGravar = nullptr;

    QStringList transcript;
    // When set, the button's handler fails with this text.
    QString failure;
};
