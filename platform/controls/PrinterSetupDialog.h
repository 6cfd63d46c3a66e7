// The printer set-up dialog of the base forms; inert like TPrintDialog, as nothing prints.
#pragma once

#include "core/Component.h"

class TPrinterSetupDialog : public TComponent {
    KOV_CLASS(TPrinterSetupDialog)
public:
    explicit TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}

    bool Execute() { return false; }
};
