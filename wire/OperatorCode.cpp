/*
 * Normalises typed operator codes and checks the stored form; padding alone does not make a code
 * valid.
 */
#include "wire/OperatorCode.h"

#include <algorithm>

namespace kov::wire::OperatorCode {

QString padded(const QString& typed) {
    const QString code = typed.trimmed();
    // Padding a blank entry would yield twelve zeros, which isValid accepts.
    if (code.isEmpty()) return code;
    return code.rightJustified(kDigits, u'0', false);
}

bool isValid(const QString& code) {
    return code.size() == kDigits &&
           std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace kov::wire::OperatorCode
