// An operator code as the user types it on the command line, made the stored form by the rule of
// wire/OperatorCode.h.
#pragma once

#include <QString>

namespace OperatorCode {

// EUsage when the code is empty, not digits, or longer than 12.
QString Stored(const QString& command, const QString& typed);

}  // namespace OperatorCode
