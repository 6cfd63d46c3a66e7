// Validation happens before any write, so a bad change anywhere in the log writes nothing.
#include "rpc/ChangeLogReader.h"

#include "rpc/InputRules.h"
#include "wire/Protocol.h"

namespace kov::appserver {

namespace {

using wire::PacketField;
namespace protocol = wire::protocol;

// Checks a client's change log and turns it into typed changes. read first finds the position of
// each expected column, then passes every change through readChange, which sends its old and new
// values to readRow; the first reason found at any depth ends the work and replaces the whole
// list. Positions are looked up once and shared by all rows, so the order of the fields is free. A
// field with the right name but another type counts as absent.
qsizetype indexOf(const QList<PacketField>& fields, const char* name, PacketField::Type type) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == QLatin1String(name)) return fields.at(i).type == type ? i : -1;
    }
    return -1;
}

}  // namespace

std::variant<QList<DayChange>, QString> ChangeLogReader::read(const wire::ChangeLog& log) {
    const std::optional<Columns> columns = locateColumns(log.fields());
    if (!columns) {
        return QStringLiteral(
            "Registro de alterações inválido: os campos devem ser exatamente CDOPERADOR (texto), "
            "DTFERIOPER (data) e DSFERIOPER (texto).");
    }
    QList<DayChange> changes;
    for (const wire::ChangeLog::Change& change : log.changes()) {
        std::variant<DayChange, QString> read = readChange(change, *columns);
        if (const QString* reason = std::get_if<QString>(&read)) {
            // Only accepted changes are in the list, so its size plus one is the position of the
            // refused one: with two accepted, the message says "Alteração 3".
            return QStringLiteral("Alteração %1: %2").arg(changes.size() + 1).arg(*reason);
        }
        changes.append(std::get<DayChange>(read));
    }
    return changes;
}

std::optional<ChangeLogReader::Columns> ChangeLogReader::locateColumns(
    const QList<PacketField>& fields) {
    const Columns columns{indexOf(fields, protocol::kCdOperador, PacketField::Type::String),
                          indexOf(fields, protocol::kDtFeriOper, PacketField::Type::DateTime),
                          indexOf(fields, protocol::kDsFeriOper, PacketField::Type::String)};
    // Three fields with all three names found leaves no room for an extra or repeated field, so
    // the two tests together mean "exactly these".
    if (fields.size() != 3 || columns.code < 0 || columns.day < 0 || columns.description < 0) {
        return std::nullopt;
    }
    return columns;
}

std::variant<DayChange, QString> ChangeLogReader::readChange(const wire::ChangeLog::Change& change,
                                                             const Columns& columns) {
    DayChange result{change.kind, {}, {}};
    // Pairs each array of values with the row it fills, through pointers, so the writes land in
    // `result`. The old values go first, so their reason is the one reported when both rows are
    // bad.
    for (auto [values, row] : {std::pair{&change.oldValues, &result.oldRow},
                               std::pair{&change.newValues, &result.newRow}}) {
        // An empty array means the change has no such row; the row keeps its initial state and is
        // not checked.
        if (values->isEmpty()) continue;
        std::variant<DayRow, QString> read = readRow(*values, columns);
        if (const QString* reason = std::get_if<QString>(&read)) return *reason;
        *row = std::get<DayRow>(read);
    }
    return result;
}

std::variant<DayRow, QString> ChangeLogReader::readRow(const QJsonArray& values,
                                                       const Columns& columns) {
    const QJsonValue code = values.at(columns.code);
    const QJsonValue day = values.at(columns.day);
    const QJsonValue description = values.at(columns.description);
    if (code.isNull() || day.isNull()) {
        return QStringLiteral("CDOPERADOR e DTFERIOPER não podem ser nulos.");
    }
    if (std::optional<QString> reason = InputRules::checkOperatorCode(code.toString()))
        return *reason;
    const std::optional<QDate> date = InputRules::day(day.toDouble());
    if (!date) return InputRules::invalidDayMessage();
    // A null description is kept as nullopt, distinct from an empty text, which goes through
    // checkDescription.
    if (description.isNull()) return DayRow{code.toString(), *date, std::nullopt};
    if (std::optional<QString> reason = InputRules::checkDescription(description.toString()))
        return *reason;
    return DayRow{code.toString(), *date, description.toString()};
}

}  // namespace kov::appserver
