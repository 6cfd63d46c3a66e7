// Compact JSON form: {"fields": [...], "rows": [[...], ...]}.
#include "DataPacket.h"

namespace kov::wire {

void DataPacket::appendRow(const QJsonArray& row) {
    // The assertion is compiled out when Qt's assertions are disabled, and the row is then
    // appended unchecked, so callers must guarantee the fit themselves.
    Q_ASSERT_X(fits(row), "DataPacket::appendRow", "row does not match the field list");
    m_rows.append(row);
}

bool DataPacket::fits(const QJsonArray& row) const {
    // Comparing sizes first also keeps m_fields.at(i) within range in the loop.
    if (row.size() != m_fields.size()) return false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (!m_fields.at(i).accepts(row.at(i))) return false;
    }
    return true;
}

QJsonObject DataPacket::toJson() const {
    QJsonArray rows;
    for (const QJsonArray& row : m_rows) rows.append(row);
    return QJsonObject{{"fields", PacketField::listToJson(m_fields)}, {"rows", rows}};
}

std::optional<DataPacket> DataPacket::fromJson(const QJsonValue& value, QString* error) {
    const QJsonObject object = value.toObject();
    std::optional<QList<PacketField>> fields = PacketField::listFromJson(object.value("fields"));
    const QJsonValue rows = object.value("rows");
    if (!fields || !rows.isArray()) {
        if (error)
            *error = QStringLiteral("Pacote de dados inválido: esperado \"fields\" e \"rows\".");
        return std::nullopt;
    }
    // The fields go in first because fits() measures every row against them.
    DataPacket packet(*fields);
    const QJsonArray rowList = rows.toArray();
    packet.m_rows.reserve(rowList.size());
    for (const QJsonValue& row : rowList) {
        const QJsonArray values = row.toArray();
        // A non-array row converts to an empty array, which would fit a packet without fields;
        // isArray() stops it.
        if (!row.isArray() || !packet.fits(values)) {
            if (error) {
                *error = QStringLiteral(
                             "Pacote de dados inválido: a linha %1 não corresponde aos campos.")
                             .arg(packet.m_rows.size() + 1);
            }
            return std::nullopt;
        }
        packet.m_rows.append(values);
    }
    return packet;
}

}  // namespace kov::wire
