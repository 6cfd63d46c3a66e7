// Wire names of the field types: "string" and "datetime".
#include "PacketField.h"

#include <QJsonArray>
#include <QSet>

namespace kov::wire {

namespace {

// Converts field descriptions to and from JSON, singly and as lists, and tests whether a JSON
// value fits a field. The two name functions are inverses that the writing and reading sides rest
// on, so a new type has to be added to both. Reading is strict, and one bad entry refuses the
// whole list; writing checks nothing.
QString typeName(PacketField::Type type) {
    return type == PacketField::Type::String ? QStringLiteral("string")
                                             : QStringLiteral("datetime");
}

std::optional<PacketField::Type> typeFromName(const QString& name) {
    if (name == QLatin1String("string")) return PacketField::Type::String;
    if (name == QLatin1String("datetime")) return PacketField::Type::DateTime;
    return std::nullopt;
}

}  // namespace

QJsonObject PacketField::toJson() const {
    QJsonObject object{{"name", name}, {"type", typeName(type)}};
    // Only strings carry a size; fromJson gives a datetime field 0 and ignores a size sent with
    // it.
    if (type == Type::String) object.insert("size", size);
    return object;
}

std::optional<PacketField> PacketField::fromJson(const QJsonValue& value) {
    // Anything but an object becomes an empty object here, and its missing name then refuses the
    // entry.
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value("name");
    const std::optional<Type> type = typeFromName(object.value("type").toString());
    if (!name.isString() || name.toString().isEmpty() || !type) return std::nullopt;
    PacketField field{name.toString(), *type, 0};
    if (*type == Type::String) {
        const QJsonValue size = object.value("size");
        // toInt() falls back to 0 for a number that is not a whole int, so 12.5 is refused just as
        // 0 and -3 are.
        if (!size.isDouble() || size.toInt() <= 0 || size.toDouble() != size.toInt())
            return std::nullopt;
        field.size = size.toInt();
    }
    return field;
}

std::optional<QList<PacketField>> PacketField::listFromJson(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QList<PacketField> fields;
    QSet<QString> names;
    for (const QJsonValue& entry : value.toArray()) {
        std::optional<PacketField> field = fromJson(entry);
        // A repeated name refuses the list too; the comparison is case-sensitive. The test for a
        // missing field comes first because the name is read through it.
        if (!field || names.contains(field->name)) return std::nullopt;
        names.insert(field->name);
        fields.append(*field);
    }
    return fields;
}

QJsonArray PacketField::listToJson(const QList<PacketField>& fields) {
    QJsonArray array;
    for (const PacketField& field : fields) array.append(field.toJson());
    return array;
}

bool PacketField::accepts(const QJsonValue& value) const {
    // Null fits both types. A key absent from an object reads as undefined, not null, and is
    // refused.
    if (value.isNull()) return true;
    return type == Type::String ? value.isString() : value.isDouble();
}

}  // namespace kov::wire
