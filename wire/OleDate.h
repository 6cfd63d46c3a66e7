// OLE Automation dates: days since 30 December 1899, the time of day as the fraction.
#pragma once

#include <QDate>
#include <optional>

namespace kov::wire {

class OleDate {
public:
    // 1 January 100 and 31 December 9999, the ends of the OLE date range.
    static constexpr double kMinimum = -657434.0;
    static constexpr double kMaximum = 2958465.0;

    static double fromDate(QDate day);
    // The day a whole-day value names; null for a value with a time part, outside the range, or
    // not finite. Values from the wire are checked with this before they reach storage.
    static std::optional<QDate> toWholeDay(double value);

private:
    static QDate epoch() { return QDate(1899, 12, 30); }
};

}  // namespace kov::wire
