/*
 * Lets a form resource create the inert dialog by its class name.
 */
#include "PrintDialog.h"

#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TPrintDialog)
