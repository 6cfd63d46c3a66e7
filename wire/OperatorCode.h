// The operator code as table OPERADOR stores it and the protocol carries it: exactly twelve
// ASCII digits, zeros on the left. Client, server and tools apply this one rule.
#pragma once

#include <QString>

#include "wire/Protocol.h"

namespace kov::wire::OperatorCode {

inline constexpr int kDigits = protocol::kCdOperadorSize;

// What a person typed, made the stored form: blanks trimmed, zeros added on the left up to
// twelve characters. Empty stays empty; a longer text is kept whole (and is not valid).
QString padded(const QString& typed);
// Exactly twelve ASCII digits.
bool isValid(const QString& code);

}  // namespace kov::wire::OperatorCode
