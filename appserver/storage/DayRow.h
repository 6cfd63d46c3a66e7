// One row of FERIOPER: an operator's non-working day and its optional description.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kov::appserver {

struct DayRow {
    QString code;
    QDate day;
    std::optional<QString> description;  // NULL in the table when absent

    bool sameKey(const DayRow& other) const { return code == other.code && day == other.day; }
};

}  // namespace kov::appserver
