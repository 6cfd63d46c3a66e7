// A modal dialog for the view tests: its one button ends it with mr::Ok.
#pragma once

#include "controls/ButtonFlat.h"
#include "core/Form.h"

class TQtTestDialog : public TForm {
    KOV_CLASS(TQtTestDialog)
public:
    explicit TQtTestDialog(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("QtViewDialog"); }

    void sbtOkClick(TObject* sender);

    TButtonFlat* sbtOk = nullptr;
};
