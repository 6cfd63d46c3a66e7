// The host's own main form for the layer (the application's MainForm): the busy animation shows
// over it, and the view maps it to the host's main window. Closing it ends the host.
#pragma once

#include "core/Form.h"

class THostMainForm : public TForm {
    KOV_CLASS(THostMainForm)
public:
    explicit THostMainForm(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("THostMainForm"); }

    void FormClose(TObject* sender, TCloseAction& action);
};
