/*
 * Builds the group box as a windowed control that is no tab stop.
 */
#include "GroupBox.h"

#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TGroupBox)

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
    SetTabStop(false);
}
