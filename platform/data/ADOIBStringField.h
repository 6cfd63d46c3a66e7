// The text field of the general-database query (TADOIBQuery): a TStringField under the name
// that the query's resources use.
#pragma once

#include "data/StringField.h"

class TADOIBStringField : public TStringField {
    KOV_CLASS(TADOIBStringField)
public:
    using TStringField::TStringField;
};
