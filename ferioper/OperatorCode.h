// An operator code as the user types it, made the stored form (12 digits, zeros on the left).
#pragma once

#include <QString>

namespace OperatorCode {

// EUsage when the code is empty, not digits, or longer than 12.
QString Stored(const QString& command, const QString& typed);

}  // namespace OperatorCode
