// The days of a reading of FERIOPER, taken one at a time from the database's cursor: each row's
// day number and description, read in place, with no call back per row.
#pragma once

#include "storage/DayNumber.h"
#include "storage/SqlConnection.h"
#include "storage/StoredDay.h"

namespace kov::appserver {

class DayCursor {
public:
    // `isoTextDays`: the day column is SQLite's 'YYYY-MM-DD' text, else PostgreSQL's number.
    DayCursor(SqlCursor& rows, bool isoTextDays) : m_rows(rows), m_isoTextDays(isoTextDays) {}

    // The next row as `day` (its description valid until the next call); false at the end. A
    // row whose stored day names no day is skipped, and the reading fails once it ends.
    bool next(StoredDay& day) {
        while (m_rows.next()) {
            const std::optional<int> number = DayNumber::fromColumn(m_rows, 0, m_isoTextDays);
            if (!number) {
                m_badDay = true;
                continue;
            }
            day = StoredDay{*number, m_rows.nullableText(1)};
            return true;
        }
        return false;
    }
    bool sawBadDay() const { return m_badDay; }

private:
    SqlCursor& m_rows;
    bool m_isoTextDays;
    bool m_badDay = false;
};

}  // namespace kov::appserver
