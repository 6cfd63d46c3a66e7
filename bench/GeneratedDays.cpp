/*
 * Computes codes, dates and descriptions from plain numbers alone, so separate callers get the
 * same row for the same number.
 */
#include "GeneratedDays.h"

#include <array>

#include "wire/OperatorCode.h"

namespace kov::bench::GeneratedDays {

QString operatorCode(long long n) {
    return wire::OperatorCode::padded(QString::number(n));
}

// Follows the real calendar, leap day included: day 59 is 29 February 2000.
QDate day(int n) {
    return QDate(2000, 1, 1).addDays(n);
}

QString description(int n) {
    static const std::array<QString, 7> kDescriptions{QStringLiteral("Férias"),
                                                      QStringLiteral("Licença médica"),
                                                      QStringLiteral("Feriado municipal"),
                                                      QStringLiteral("Folga compensatória"),
                                                      QStringLiteral("Confraternização Universal"),
                                                      QStringLiteral("Natal"),
                                                      QStringLiteral("Treinamento externo")};
    // Repeats every seven days, so day 9 gets entry 2, "Feriado municipal". Expects n from 0 up.
    return kDescriptions[static_cast<size_t>(n) % kDescriptions.size()];
}

}  // namespace kov::bench::GeneratedDays
