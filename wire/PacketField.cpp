// Wire names of the field types: "string" and "datetime".
#include "PacketField.h"

#include <QJsonArray>
#include <algorithm>
#include <vector>

namespace kov::wire {

// Keys as Latin-1 views: a key given as a C string is converted to a QString on every lookup.
using namespace Qt::StringLiterals;

namespace {

QString typeName(PacketField::Type type) {
    return type == PacketField::Type::String ? QStringLiteral("string")
                                             : QStringLiteral("datetime");
}

std::optional<PacketField::Type> typeFromName(const QJsonValue& value) {
    const QString name = value.toString();
    if (name == QLatin1String("string")) return PacketField::Type::String;
    if (name == QLatin1String("datetime")) return PacketField::Type::DateTime;
    return std::nullopt;
}

}  // namespace

QJsonObject PacketField::toJson() const {
    QJsonObject object{{"name", name}, {"type", typeName(type)}};
    if (type == Type::String) object.insert("size", size);
    return object;
}

std::optional<PacketField> PacketField::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<Type> type = typeFromName(object.value("type"_L1));
    if (!type) return std::nullopt;
    PacketField field{object.value("name"_L1).toString(), *type, 0};
    if (field.name.isEmpty()) return std::nullopt;
    if (*type == Type::String) {
        const QJsonValue size = object.value("size"_L1);
        if (!size.isDouble() || size.toInt() <= 0 || size.toDouble() != size.toInt())
            return std::nullopt;
        field.size = size.toInt();
    }
    return field;
}

// Repeated names are found by sorting, which a list of a few fields pays far less for than a
// hash table, and a long hostile one no more than for the hash.
std::optional<QList<PacketField>> PacketField::listFromJson(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    const QJsonArray entries = value.toArray();
    QList<PacketField> fields;
    fields.reserve(entries.size());
    for (const QJsonValue& entry : entries) {
        std::optional<PacketField> field = fromJson(entry);
        if (!field) return std::nullopt;
        fields.append(std::move(*field));
    }
    std::vector<QStringView> names;
    names.reserve(size_t(fields.size()));
    for (const PacketField& field : fields) names.push_back(field.name);
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) return std::nullopt;
    return fields;
}

QJsonArray PacketField::listToJson(const QList<PacketField>& fields) {
    QJsonArray array;
    for (const PacketField& field : fields) array.append(field.toJson());
    return array;
}

bool PacketField::accepts(const QJsonValue& value) const {
    if (value.isNull()) return true;
    return type == Type::String ? value.isString() : value.isDouble();
}

}  // namespace kov::wire
