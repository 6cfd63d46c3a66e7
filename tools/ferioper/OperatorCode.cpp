/*
 * Checks and pads operator codes for the tool's commands, and narrows a list of days off to one
 * year.
 */
#include "OperatorCode.h"

#include <algorithm>

#include "CommandArguments.h"
#include "services/Consiste.h"
#include "wire/Protocol.h"

namespace OperatorCode {

QString Stored(const QString& command, const QString& typed) {
    const QString code = Consiste::Ajusta(typed, kov::wire::protocol::kCdOperadorSize);
    // all_of is true for an empty code, which is why emptiness is tested separately below.
    const bool digits = std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); });
    // The size test catches codes that are too long. The message quotes what the user typed, not
    // the adjusted code.
    if (code.isEmpty() || !digits || code.size() != kov::wire::protocol::kCdOperadorSize)
        throw EUsage(QStringLiteral("%1: código de operador inválido: \"%2\" (até 12 dígitos).")
                         .arg(command, typed));
    return code;
}

TDayOffList OfYear(const TDayOffList& days, int year) {
    // QDate has no year 0, so 0 is free to mean no filter.
    if (year == 0) return days;
    TDayOffList ofYear;
    std::copy_if(days.cbegin(), days.cend(), std::back_inserter(ofYear),
                 [year](const TDayOff& day) { return day.day.year() == year; });
    return ofYear;
}

}  // namespace OperatorCode
