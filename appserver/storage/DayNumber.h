// Days as OLE day numbers (days since 30 December 1899, the wire's form) and as the
// 'YYYY-MM-DD' text SQLite stores, converted by calendar arithmetic alone.
#pragma once

#include <QDate>
#include <cstring>
#include <limits>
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
    // What the ...OrNone() forms give for text that names no day: no day number is this low.
    static constexpr int kNone = std::numeric_limits<int>::min();

    // Null unless the text is exactly four, two and two digits naming a real day.
    static std::optional<int> fromIsoText(std::string_view text) {
        return optional(fromIsoTextOrNone(text));
    }
    // As fromIsoText(), as a plain number (kNone for no day), for readings of thousands of rows:
    // an optional built and read again in a loop costs a stall a row (a store forwarded to a
    // wider load). Rows come ordered by day, so a reading meets each month many times in a row:
    // a day of the thread's last month ('YYYY-MM-') is read inline, from its two digits.
    static int fromIsoTextOrNone(std::string_view text) {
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
        return optional(fromColumnOrNone(row, column, form));
    }
    static int fromColumnOrNone(const SqlRow& row, int column, DayColumn form) {
        if (form == DayColumn::IsoText) return fromIsoTextOrNone(row.text(column));
        return int(row.integer(column));
    }

private:
    // Zero at first, as every thread-local is: no text matches it.
    struct KnownMonth {
        char text[8];
        int length;
        int firstDay;
    };
    static int fromIsoTextOfNewMonth(std::string_view text);
    static std::optional<int> optional(int day) {
        if (day == kNone) return std::nullopt;
        return day;
    }
    static inline thread_local KnownMonth t_lastMonth;
};

}  // namespace kov::appserver
