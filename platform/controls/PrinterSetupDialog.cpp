/*
 * Lets a form resource create this inert dialog by its class name.
 */
#include "PrinterSetupDialog.h"

#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TPrinterSetupDialog)
