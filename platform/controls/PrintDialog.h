// The print dialog of the base forms. Printing is not offered by this system's screens, so the
// dialog is inert: Execute shows nothing and answers as a cancelled dialog.
#pragma once

#include "core/Component.h"

class TPrintDialog : public TComponent {
    KOV_CLASS(TPrintDialog)
public:
    explicit TPrintDialog(TComponent* owner) : TComponent(owner) {}

    bool Execute() { return false; }
};
