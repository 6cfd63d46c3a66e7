// Turns a well-formed wire change log into validated changes of FERIOPER.
#pragma once

#include <QList>
#include <QString>
#include <variant>

#include "storage/DayChange.h"
#include "wire/ChangeLog.h"

namespace kov::appserver {

// The log must have exactly the fields CDOPERADOR (string), DTFERIOPER (datetime) and DSFERIOPER
// (string), in any order. Every value is checked: twelve-digit codes, whole days, descriptions of
// at most forty characters; only DSFERIOPER may be null. The first offending change is named
// (1-based) in the Portuguese message.
class ChangeLogReader {
public:
    static std::variant<QList<DayChange>, QString> read(const wire::ChangeLog& log);

private:
    struct Columns {
        qsizetype code;
        qsizetype day;
        qsizetype description;
    };

    static std::optional<Columns> locateColumns(const QList<wire::PacketField>& fields);
    static std::variant<DayRow, QString> readRow(const QJsonArray& values, const Columns& columns);
    static std::variant<DayChange, QString> readChange(const wire::ChangeLog::Change& change,
                                                       const Columns& columns);
};

}  // namespace kov::appserver
