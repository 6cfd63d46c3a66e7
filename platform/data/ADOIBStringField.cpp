/*
 * Registers TADOIBStringField with the class registry; its behaviour is inherited from
 * TStringField.
 */
#include "ADOIBStringField.h"

#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TADOIBStringField)
