// One field of a data packet or change log: name, type and, for text, its size in characters.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace kov::wire {

struct PacketField {
    enum class Type { String, DateTime };

    QString name;
    Type type = Type::String;
    int size = 0;  // characters, String only

    bool operator==(const PacketField&) const = default;

    QJsonObject toJson() const;
    // Null when the object lacks a name, has an unknown type or a string without a positive size.
    static std::optional<PacketField> fromJson(const QJsonValue& value);

    // A field list; null when any entry is malformed or a name repeats.
    static std::optional<QList<PacketField>> listFromJson(const QJsonValue& value);
    static QJsonArray listToJson(const QList<PacketField>& fields);

    // Whether a value may stand in this field on the wire: a string for String, a number for
    // DateTime, or null for either (the receiver decides which fields accept null).
    bool accepts(const QJsonValue& value) const;
};

}  // namespace kov::wire
