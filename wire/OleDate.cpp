// Whole days only: the calendar never stores a time of day.
#include "OleDate.h"

#include <cmath>

namespace kov::wire {

double OleDate::fromDate(QDate day) {
    return static_cast<double>(epoch().daysTo(day));
}

std::optional<QDate> OleDate::toWholeDay(double value) {
    if (!std::isfinite(value) || value < kMinimum || value > kMaximum) return std::nullopt;
    if (std::trunc(value) != value) return std::nullopt;
    return epoch().addDays(static_cast<qint64>(value));
}

}  // namespace kov::wire
