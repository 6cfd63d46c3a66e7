/*
 * Pads the typed text before checking it, so the check sees the stored form, while the error
 * quotes the code as it was typed.
 */
#include "OperatorCode.h"

#include "CommandArguments.h"
#include "wire/OperatorCode.h"

namespace OperatorCode {

QString Stored(const QString& command, const QString& typed) {
    const QString code = kov::wire::OperatorCode::padded(typed);
    if (!kov::wire::OperatorCode::isValid(code))
        throw EUsage(QStringLiteral("%1: código de operador inválido: \"%2\" (até 12 dígitos).")
                         .arg(command, typed));
    return code;
}

}  // namespace OperatorCode
