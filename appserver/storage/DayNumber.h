// Days as OLE day numbers (days since 30 December 1899, the wire's form) and as the
// 'YYYY-MM-DD' text SQLite stores, converted by calendar arithmetic alone.
#pragma once

#include <QDate>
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
    // Null unless the text is exactly four, two and two digits naming a real day.
    static std::optional<int> fromIsoText(std::string_view text);
    // Years 0 to 9999 (the wire allows 100 to 9999).
    static DayText isoText(QDate day);
    static QDate toDate(int oleDay) { return QDate(1899, 12, 30).addDays(oleDay); }
    // A day column as the statements return it. Null for text that names no day.
    static std::optional<int> fromColumn(const SqlRow& row, int column, DayColumn form) {
        if (form == DayColumn::IsoText) return fromIsoText(row.text(column));
        return int(row.integer(column));
    }
};

}  // namespace kov::appserver
