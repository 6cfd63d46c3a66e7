// Days as OLE day numbers (days since 30 December 1899, the wire's form) and as the
// 'YYYY-MM-DD' text SQLite stores, converted by calendar arithmetic alone.
#pragma once

#include <QDate>
#include <cstring>
#include <optional>
#include <string_view>

#include "storage/common/SqlRow.h"

namespace kov::appserver {

// How a statement returns a day: as SQLite stores it, 'YYYY-MM-DD' text, or as the day number
// PostgreSQL computed from its date.
enum class DayColumn { IsoText, DayNumber };

// 'YYYY-MM-DD' and its terminating NUL, ready to be bound (see SqlValue).
struct DayText {
    char text[11];
    std::string_view view() const { return std::string_view(text, 10); }
};

class DayNumber {
public:
    // Null unless the text is exactly four, two and two digits naming a real day. Rows come
    // ordered by day, so a reading meets each month many times in a row: a day of the thread's
    // last month ('YYYY-MM-') is read inline, from its two digits.
    static std::optional<int> fromIsoText(std::string_view text) {
        const KnownMonth& known = t_lastMonth;
        if (text.size() == 10 && std::memcmp(known.text, text.data(), sizeof known.text) == 0) {
            const unsigned tens = unsigned(text[8] - '0');
            const unsigned units = unsigned(text[9] - '0');
            const int day = int(tens * 10 + units);
            if (tens <= 9 && units <= 9 && day >= 1 && day <= known.length)
                return known.firstDay + day - 1;
        }
        return fromIsoTextOfNewMonth(text);
    }
    // Years 0 to 9999 (the wire allows 100 to 9999).
    static DayText isoText(QDate day);
    static QDate toDate(int oleDay) { return QDate(1899, 12, 30).addDays(oleDay); }
    // A day column as the statements return it. Null for text that names no day.
    static std::optional<int> fromColumn(const SqlRow& row, int column, DayColumn form) {
        if (form == DayColumn::IsoText) return fromIsoText(row.text(column));
        return int(row.integer(column));
    }

private:
    // Zero at first, as every thread-local is: no text matches it.
    struct KnownMonth {
        char text[8];
        int length;
        int firstDay;
    };
    static std::optional<int> fromIsoTextOfNewMonth(std::string_view text);
    static inline thread_local KnownMonth t_lastMonth;
};

}  // namespace kov::appserver
