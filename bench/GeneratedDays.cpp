/*
 * Computes codes, days and descriptions from a number alone, so that separate callers and runs get
 * the same data without sharing state.
 */
#include "GeneratedDays.h"

#include <array>

namespace kov::bench::GeneratedDays {

QString operatorCode(long long n) {
    return QString::number(n).rightJustified(12, u'0');
}

QDate day(int n) {
    // Day 0 is 1 January 2000 and, 2000 being a leap year, day 366 is 1 January 2001.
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
    // The list repeats after seven days: day 8 gets the same entry as day 1.
    return kDescriptions[static_cast<size_t>(n) % kDescriptions.size()];
}

}  // namespace kov::bench::GeneratedDays
