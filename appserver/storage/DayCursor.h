// The days of a reading of FERIOPER, taken one at a time from the database's cursor: each row's
// day number and description, read in place, with no call back per row.
#pragma once

#include "storage/DayNumber.h"
#include "storage/StoredDay.h"
#include "storage/common/SqlConnection.h"

namespace kov::appserver {

class DayCursor {
public:
    DayCursor(SqlCursor& rows, DayColumn days) : m_rows(rows), m_days(days) {}

    // The next row as `day` (its description valid until the next call); false at the end. A
    // row whose stored day names no day is skipped, and the reading fails once it ends.
    bool next(StoredDay& day) {
        while (m_rows.next()) {
            const std::optional<int> number = DayNumber::fromColumn(m_rows, 0, m_days);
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
    DayColumn m_days;
    bool m_badDay = false;
};

}  // namespace kov::appserver
