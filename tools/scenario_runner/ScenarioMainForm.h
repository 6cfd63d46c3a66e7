// The main window the runner stands in for the host's: an empty MDI frame, so that the screen has
// a main form to be a child of and the busy animation a form to show over.
#pragma once

#include "core/Form.h"

class TfrmScenarioMain final : public TForm {
    KOV_CLASS(TfrmScenarioMain)
public:
    explicit TfrmScenarioMain(TComponent* owner) : TForm(owner) {}
    QString ResourceName() const override { return QStringLiteral("ScenarioMain"); }
};
