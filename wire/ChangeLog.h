// A change log (a dataset's delta): a field list and the changes, each with its kind and values.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "PacketField.h"

namespace kov::wire {

class ChangeLog {
public:
    enum class Kind { Insert, Modify, Delete };
    // Values in field order: an insert has only newValues, a delete only oldValues, a modify both.
    struct Change {
        Kind kind;
        QJsonArray oldValues;
        QJsonArray newValues;
    };

    ChangeLog() = default;
    explicit ChangeLog(QList<PacketField> fields) : m_fields(std::move(fields)) {}

    const QList<PacketField>& fields() const { return m_fields; }
    const QList<Change>& changes() const { return m_changes; }
    void append(const Change& change) { m_changes.append(change); }

    QJsonObject toJson() const;
    // Null, with a Portuguese reason naming the change (1-based) in `error`, when the log is not
    // well formed: a bad field list, an unknown kind, a missing or extra value list, a list of the
    // wrong length or a value of the wrong JSON type.
    static std::optional<ChangeLog> fromJson(const QJsonValue& value, QString* error);

private:
    std::optional<QString> readChange(const QJsonValue& value, Change* change) const;
    bool fits(const QJsonValue& values) const;

    QList<PacketField> m_fields;
    QList<Change> m_changes;
};

}  // namespace kov::wire
