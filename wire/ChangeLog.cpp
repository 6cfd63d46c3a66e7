// JSON form: {"fields": [...], "changes": [{"kind": "insert"|"modify"|"delete", "old": [...],
// "new": [...]}]}.
#include "ChangeLog.h"

namespace kov::wire {

// Keys as Latin-1 views: a key given as a C string is converted to a QString on every lookup.
using namespace Qt::StringLiterals;

namespace {

// One row per kind, telling which value lists it carries. toJson and readChange both go by these
// flags, so what is written and what is accepted cannot drift apart.
struct KindName {
    ChangeLog::Kind kind;
    const char* name;
    bool hasOld;
    bool hasNew;
};

constexpr KindName kKinds[] = {
    {ChangeLog::Kind::Insert, "insert", false, true},
    {ChangeLog::Kind::Modify, "modify", true, true},
    {ChangeLog::Kind::Delete, "delete", true, false},
};

// A missing or non-string "kind" arrives here as an empty string, matches no row and gives null.
const KindName* findKind(const QString& name) {
    for (const KindName& entry : kKinds) {
        if (name == QLatin1String(entry.name)) return &entry;
    }
    return nullptr;
}

const KindName& describe(ChangeLog::Kind kind) {
    for (const KindName& entry : kKinds) {
        if (entry.kind == kind) return entry;
    }
    // Reaching this is undefined behaviour, so a new Kind needs its row in kKinds before any
    // change can use it.
    Q_UNREACHABLE();
}

}  // namespace

QJsonObject ChangeLog::toJson() const {
    QJsonArray changes;
    for (const Change& change : m_changes) {
        const KindName& kind = describe(change.kind);
        QJsonObject object{{"kind", QLatin1String(kind.name)}};
        // A list the kind does not carry must be omitted, not written empty: readChange rejects a
        // surplus key whatever its value.
        if (kind.hasOld) object.insert("old", change.oldValues);
        if (kind.hasNew) object.insert("new", change.newValues);
        changes.append(object);
    }
    return QJsonObject{{"fields", PacketField::listToJson(m_fields)}, {"changes", changes}};
}

std::optional<ChangeLog> ChangeLog::fromJson(const QJsonValue& value, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error) *error = QStringLiteral("Registro de alterações inválido: %1").arg(reason);
        return std::nullopt;
    };
    // A value that is not an object becomes an empty one and fails on the missing field list.
    const QJsonObject object = value.toObject();
    std::optional<QList<PacketField>> fields = PacketField::listFromJson(object.value("fields"_L1));
    if (!fields) return fail(QStringLiteral("lista de campos ausente ou malformada."));
    const QJsonValue changes = object.value("changes"_L1);
    if (!changes.isArray()) return fail(QStringLiteral("lista \"changes\" ausente."));
    // The log takes the fields before any change is read, since readChange checks values through
    // fits(), which compares them with m_fields.
    ChangeLog log(*fields);
    for (const QJsonValue& entry : changes.toArray()) {
        Change change;
        if (std::optional<QString> reason = log.readChange(entry, &change)) {
            // Only accepted changes are in the log, so its size plus one is the 1-based position
            // of the bad entry: with two accepted, the message names change 3.
            return fail(
                QStringLiteral("alteração %1: %2").arg(log.m_changes.size() + 1).arg(*reason));
        }
        log.m_changes.append(change);
    }
    return log;
}

// Null when the entry is a well-formed change; else what is wrong with it.
std::optional<QString> ChangeLog::readChange(const QJsonValue& value, Change* change) const {
    const QJsonObject object = value.toObject();
    const KindName* kind = findKind(object.value("kind"_L1).toString());
    if (!value.isObject() || !kind) {
        return QStringLiteral("\"kind\" deve ser \"insert\", \"modify\" ou \"delete\".");
    }
    // Presence is compared, not content, and it must match in both directions. An insert with
    // "old": null is rejected because contains() is true for a null member, and a modify without
    // "old" is rejected too.
    if (object.contains("old"_L1) != kind->hasOld || object.contains("new"_L1) != kind->hasNew) {
        return QStringLiteral("\"%1\" leva %2.")
            .arg(QLatin1String(kind->name), kind->hasOld && kind->hasNew
                                                ? QStringLiteral("\"old\" e \"new\"")
                                            : kind->hasOld ? QStringLiteral("apenas \"old\"")
                                                           : QStringLiteral("apenas \"new\""));
    }
    // Only the lists the kind carries are checked; the other is known to be absent by now, and
    // fits() would refuse it as not an array.
    if ((kind->hasOld && !fits(object.value("old"_L1))) ||
        (kind->hasNew && !fits(object.value("new"_L1)))) {
        return QStringLiteral("os valores não correspondem aos campos (quantidade ou tipo).");
    }
    *change =
        Change{kind->kind, object.value("old"_L1).toArray(), object.value("new"_L1).toArray()};
    return std::nullopt;
}

bool ChangeLog::fits(const QJsonValue& values) const {
    const QJsonArray array = values.toArray();
    // The isArray() test matters when the field list is empty: a string converts to an empty
    // array, whose size 0 would equal the field count.
    if (!values.isArray() || array.size() != m_fields.size()) return false;
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!m_fields.at(i).accepts(array.at(i))) return false;
    }
    return true;
}

}  // namespace kov::wire
