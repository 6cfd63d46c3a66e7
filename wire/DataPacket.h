// A data packet: a field list and rows of values in field order.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "PacketField.h"

namespace kov::wire {

// Values keep their wire form: text as strings, datetime as OLE date numbers.
class DataPacket {
public:
    DataPacket() = default;
    explicit DataPacket(QList<PacketField> fields) : m_fields(std::move(fields)) {}

    const QList<PacketField>& fields() const { return m_fields; }
    const QList<QJsonArray>& rows() const { return m_rows; }
    // The row must have one value per field, each accepted by its field.
    void appendRow(const QJsonArray& row);

    QJsonObject toJson() const;
    // Null, with a Portuguese reason in `error`, when the shape or a value does not fit.
    static std::optional<DataPacket> fromJson(const QJsonValue& value, QString* error);

private:
    bool fits(const QJsonArray& row) const;

    QList<PacketField> m_fields;
    QList<QJsonArray> m_rows;
};

}  // namespace kov::wire
