// Each method: read parameters (JSON-RPC errors), validate values (failure statuses), then store.
#include "RdmCalendOper.h"

#include "ChangeLogReader.h"
#include "InputRules.h"
#include "ParamReader.h"
#include "wire/OleDate.h"
#include "wire/Protocol.h"

namespace kov::appserver {

namespace {

using wire::CallResult;
using wire::DataPacket;
using wire::PacketField;
namespace protocol = wire::protocol;

const PacketField kCodeField{protocol::kCdOperador, PacketField::Type::String,
                             protocol::kCdOperadorSize};
const PacketField kDayField{protocol::kDtFeriOper, PacketField::Type::DateTime, 0};
const PacketField kDescriptionField{protocol::kDsFeriOper, PacketField::Type::String,
                                    protocol::kDsFeriOperSize};

// Refs are the parameters at these positions of the range methods.
constexpr int kFirstRef = 1;
// Positions count from zero and the operator code is at 0. readRange reads the two days at these
// positions and withRefs writes them back there, so both must use the same constants.
constexpr int kLastRef = 2;

// A NULL description travels as empty text.
DataPacket fullPacket(const QList<DayRow>& rows) {
    // The cells of appendRow follow the order of the fields given here. With no rows the packet
    // still carries its three fields, so the client gets an empty table and not a missing one.
    DataPacket packet({kCodeField, kDayField, kDescriptionField});
    for (const DayRow& row : rows) {
        packet.appendRow(
            {row.code, wire::OleDate::fromDate(row.day), row.description.value_or(QString())});
    }
    return packet;
}

// Carries the day column alone, for getPesqOper, which asks about a single day of an operator.
DataPacket dayPacket(const QList<DayRow>& rows) {
    DataPacket packet({kDayField});
    for (const DayRow& row : rows) packet.appendRow({wire::OleDate::fromDate(row.day)});
    return packet;
}

// A store failure travels as a failure status inside a normal result, not as an RpcError. The
// caller passes fullPacket or dayPacket to choose the columns, and it runs only on success.
CallResult packetResult(const StoreResult<QList<DayRow>>& rows,
                        DataPacket (*toPacket)(const QList<DayRow>&)) {
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&rows))
        return CallResult::failure(failed->message);
    return CallResult::success(toPacket(std::get<QList<DayRow>>(rows)));
}

CallResult statusResult(const std::optional<StoreFailure>& failed) {
    return failed ? CallResult::failure(failed->message) : CallResult::success();
}

}  // namespace

// Built on the first call and constant afterwards; initialisation of a local static is
// thread-safe, so several threads can share the table.
const QHash<QString, RdmCalendOper::Method>& RdmCalendOper::methods() {
    static const QHash<QString, Method> table{
        {QLatin1String(protocol::kGetFeriOper), &RdmCalendOper::getFeriOper},
        {QLatin1String(protocol::kGetPesqOper), &RdmCalendOper::getPesqOper},
        {QLatin1String(protocol::kGetDtFeriOper), &RdmCalendOper::getDtFeriOper},
        {QLatin1String(protocol::kSetDtFeriOper), &RdmCalendOper::setDtFeriOper},
        {QLatin1String(protocol::kSetFeriOper), &RdmCalendOper::setFeriOper},
    };
    return table;
}

CallOutcome RdmCalendOper::call(const QString& method, const QJsonArray& params) {
    // value() with a nullptr default leaves the table untouched for an unknown name, where
    // operator[] on a mutable hash would insert one.
    const Method handler = methods().value(method, nullptr);
    if (!handler) {
        return wire::RpcError(wire::ErrorCode::MethodNotFound,
                              QStringLiteral("Método desconhecido em %1: %2.")
                                  .arg(QLatin1String(protocol::kCalendOperModule), method));
    }
    return (this->*handler)(params);
}

CallOutcome RdmCalendOper::getFeriOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kGetFeriOper), params, 1);
    const QString code = reader.text(0, QStringLiteral("código do operador"));
    if (reader.error()) return *reader.error();
    // An empty code is a valid question with an empty answer. This stands before checkOperatorCode
    // and spares the store a query.
    if (code.isEmpty()) return CallResult::success(fullPacket({})).toJson();
    if (std::optional<QString> reason = InputRules::checkOperatorCode(code)) {
        return CallResult::failure(*reason).toJson();
    }
    return packetResult(m_store.daysOfOperator(code), fullPacket).toJson();
}

CallOutcome RdmCalendOper::getPesqOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kGetPesqOper), params, 2);
    const QString code = reader.text(0, QStringLiteral("código do operador"));
    const double oleDay = reader.date(1, QStringLiteral("dia"));
    // One check after both reads is enough because the reader keeps the error; code and oleDay
    // must not be used before it.
    if (reader.error()) return *reader.error();
    const std::optional<QDate> day = InputRules::day(oleDay);
    // The day is judged before the empty code, so an invalid day is a failure even when no
    // operator is given.
    if (!day) return CallResult::failure(InputRules::invalidDayMessage()).toJson();
    if (code.isEmpty()) return CallResult::success(dayPacket({})).toJson();
    if (std::optional<QString> reason = InputRules::checkOperatorCode(code)) {
        return CallResult::failure(*reason).toJson();
    }
    return packetResult(m_store.dayOfOperator(code, *day), dayPacket).toJson();
}

CallOutcome RdmCalendOper::getDtFeriOper(const QJsonArray& params) {
    // Passing true lets an empty code through without a refusal; it is then answered below with an
    // empty packet.
    const auto read = readRange(QLatin1String(protocol::kGetDtFeriOper), params, true);
    if (const wire::RpcError* error = std::get_if<wire::RpcError>(&read)) return *error;
    const Range& range = std::get<Range>(read);
    // Even a refusal goes through withRefs, so the answer holds both days whatever the status.
    if (range.refusal) return withRefs(CallResult::failure(*range.refusal), range);
    if (range.code.isEmpty()) return withRefs(CallResult::success(fullPacket({})), range);
    return withRefs(
        packetResult(m_store.daysInRange(range.code, range.first, range.last), fullPacket), range);
}

CallOutcome RdmCalendOper::setDtFeriOper(const QJsonArray& params) {
    // Passing false sends an empty code to checkOperatorCode like other codes, since a removal has
    // no harmless meaning for "no operator".
    const auto read = readRange(QLatin1String(protocol::kSetDtFeriOper), params, false);
    if (const wire::RpcError* error = std::get_if<wire::RpcError>(&read)) return *error;
    const Range& range = std::get<Range>(read);
    if (range.refusal) return withRefs(CallResult::failure(*range.refusal), range);
    return withRefs(statusResult(m_store.removeRange(range.code, range.first, range.last)), range);
}

CallOutcome RdmCalendOper::setFeriOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kSetFeriOper), params, 1);
    const QJsonValue delta = reader.object(0, QStringLiteral("registro de alterações"));
    if (reader.error()) return *reader.error();
    QString reason;
    const std::optional<wire::ChangeLog> log = wire::ChangeLog::fromJson(delta, &reason);
    // A parameter that is an object but not a valid change log gives a failure status; only a
    // parameter the reader rejects gives an RpcError.
    if (!log) return CallResult::failure(reason).toJson();
    // The whole log is converted before the store is called, so a refused change means that no
    // transaction was begun.
    std::variant<QList<DayChange>, QString> changes = ChangeLogReader::read(*log);
    if (const QString* refused = std::get_if<QString>(&changes))
        return CallResult::failure(*refused).toJson();
    return statusResult(m_store.apply(std::get<QList<DayChange>>(changes))).toJson();
}

// Has three outcomes: an RpcError for unreadable parameters, a Range with refusal set for values
// that break a rule, and a Range ready for the store. Callers must test them in that order,
// because first and last may be null dates when refusal is set.
std::variant<RdmCalendOper::Range, wire::RpcError> RdmCalendOper::readRange(
    const QString& method, const QJsonArray& params, bool allowEmptyCode) {
    ParamReader reader(method, params, 3);
    Range range;
    range.code = reader.text(0, QStringLiteral("código do operador"));
    range.firstRef = reader.dateRef(kFirstRef, QStringLiteral("primeiro dia"));
    range.lastRef = reader.dateRef(kLastRef, QStringLiteral("último dia"));
    if (reader.error()) return *reader.error();
    const std::optional<QDate> first = InputRules::day(range.firstRef);
    const std::optional<QDate> last = InputRules::day(range.lastRef);
    // A bad day takes precedence over a bad code. When the code is empty and allowed, neither
    // branch runs and refusal stays unset.
    if (!first || !last) {
        range.refusal = InputRules::invalidDayMessage();
    } else if (!range.code.isEmpty() || !allowEmptyCode) {
        range.refusal = InputRules::checkOperatorCode(range.code);
    }
    range.first = first.value_or(QDate());
    range.last = last.value_or(QDate());
    return range;
}

// Takes the result by value, adds the two days as readRange got them from the reader, and only
// then makes the JSON. Calling toJson earlier would lose them.
QJsonObject RdmCalendOper::withRefs(CallResult result, const Range& range) {
    result.setRef(kFirstRef, range.firstRef);
    result.setRef(kLastRef, range.lastRef);
    return result.toJson();
}

}  // namespace kov::appserver
