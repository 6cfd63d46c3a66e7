// Conversions of resource values (JSON) into property values.
#pragma once

#include <QJsonValue>
#include <QString>

#include "Types.h"

// A colour written as a number or as a colour name ("clWindow", "clPurple").
TColor ColorFromResource(const QJsonValue& value);
TAlign AlignFromResource(const QJsonValue& value);
// The name of a colour constant, or its value in hex when it has no name.
QString ColorName(TColor color);
