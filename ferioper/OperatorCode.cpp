#include "OperatorCode.h"

#include <algorithm>

#include "CommandArguments.h"
#include "services/Consiste.h"
#include "wire/Protocol.h"

namespace OperatorCode {

QString Stored(const QString& command, const QString& typed) {
    const QString code = Consiste::Ajusta(typed, kov::wire::protocol::kCdOperadorSize);
    const bool digits =
        std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); });
    if (code.isEmpty() || !digits || code.size() != kov::wire::protocol::kCdOperadorSize)
        throw EUsage(QStringLiteral("%1: código de operador inválido: \"%2\" (até 12 dígitos).")
                         .arg(command, typed));
    return code;
}

}  // namespace OperatorCode
