// Each method: read parameters (JSON-RPC errors), validate values (failure statuses), then store.
#include "calendar/RdmCalendOper.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include "metrics/ServerMetrics.h"
#include "rpc/ChangeLogReader.h"
#include "rpc/InputRules.h"
#include "rpc/PacketWriter.h"
#include "rpc/ParamReader.h"
#include "storage/ReadingBound.h"
#include "wire/FeriOperFields.h"
#include "wire/OleDate.h"
#include "wire/Protocol.h"

namespace kov::appserver {

namespace {

using wire::CallResult;
using wire::PacketField;
namespace protocol = wire::protocol;

// The columns that the two packet shapes below are built from.
const PacketField kCodeField = wire::FeriOperFields::code();
const PacketField kDayField = wire::FeriOperFields::day();
const PacketField kDescriptionField = wire::FeriOperFields::description();

// Refs are the parameters at these positions of the range methods.
constexpr int kFirstRef = 1;
// Position 0 is the operator's code. readRange reads the two days at these positions and refsOf
// returns them under the same numbers, so both sides follow a change here.
constexpr int kLastRef = 2;

// The columns of a packet and how its rows fill them, in field order; `code` is the operator's
// code as a JSON string, the same for every row of a reading. A writer takes at most
// kMostRowsPerReading rows and tells whether the cursor had more.
struct PacketShape {
    // The packet's header comes from fields and its values from write, so the two must agree in
    // number and order and be changed together.
    QList<PacketField> fields;
    bool (*write)(PacketWriter& writer, const QByteArray& code, DayCursor& rows);
};

// A NULL description travels as empty text.
// The cursor is asked for a row past the bound only when the bound was reached: a cursor asked
// again after its end starts over.
bool writeFullRows(PacketWriter& writer, const QByteArray& code, DayCursor& rows) {
    StoredDay row;
    // If the bound were 3, three stored rows would all be written and the last next() would return
    // false; a fourth would be fetched but not written, and true would tell the caller that the
    // packet is incomplete.
    for (qint64 written = 0; written < kMostRowsPerReading; ++written) {
        if (!rows.next(row)) return false;
        writer.dayRow(code, row.oleDay, row.description);
    }
    return rows.next(row);
}

// Writes the day alone, so the operator's code is ignored. It keeps the same bound and the same
// rule about asking the cursor again as writeFullRows.
bool writeDayRows(PacketWriter& writer, const QByteArray&, DayCursor& rows) {
    StoredDay row;
    for (qint64 written = 0; written < kMostRowsPerReading; ++written) {
        if (!rows.next(row)) return false;
        writer.beginRow();
        writer.integer(row.oleDay);
        writer.endRow();
    }
    return rows.next(row);
}

// Built on the first call and constant afterwards, so calls on several threads can share the
// reference.
const PacketShape& fullShape() {
    static const PacketShape shape{{kCodeField, kDayField, kDescriptionField}, writeFullRows};
    return shape;
}

const PacketShape& dayShape() {
    static const PacketShape shape{{kDayField}, writeDayRows};
    return shape;
}

// QJsonDocument holds only an array or an object, so the text is wrapped in an array and the
// brackets are cut off: a"b becomes ["a\"b"] and then "a\"b".
QByteArray jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// A reading of the store that hands its rows to the reader.
using Reading = std::function<std::optional<StoreFailure>(const FeriOperStore::DayReader&)>;

// Succeeds without calling the reader, so packetResult answers a packet that has its columns and
// no rows. The methods that read use it for an empty operator code, without asking the store.
std::optional<StoreFailure> noRows(const FeriOperStore::DayReader&) {
    return std::nullopt;
}

// The reading's rows as the packet of a success, with the given refs; a failure of the store
// answers a failure status (with the same refs) and no packet.
CallOutcome packetResult(const PacketShape& shape, const QString& code, const Reading& read,
                         const QMap<int, QJsonValue>& refs = {}) {
    PacketWriter writer(shape.fields);
    const QByteArray codeText = jsonString(code);
    // Set from inside the reading's callback; it stays false when the reading never calls its
    // reader, as with noRows.
    bool more = false;
    std::optional<StoreFailure> failed =
        read([&](DayCursor& rows) { more = shape.write(writer, codeText, rows); });
    // A reading past the bound becomes a failure instead of a shortened packet, which a client
    // could take for the full list. The rows already written are dropped, since the failing path
    // returns without finishing the writer.
    if (!failed && more)
        failed = StoreFailure{RdmCalendOper::tooManyRowsMessage(QStringLiteral("dias"), code)};
    CallResult status = failed ? CallResult::failure(failed->message) : CallResult::success();
    for (auto it = refs.cbegin(); it != refs.cend(); ++it) status.setRef(it.key(), it.value());
    if (failed) return status.toJson();
    return writer.finishResult(status.toJson());
}

QByteArray compactText(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// What the store records under a client's key: the call (method and a hash of its other
// parameters) and the result its success answers.
std::optional<IdempotencyKey> keyRecord(const std::optional<QString>& key, const char* method,
                                        const QJsonArray& otherParams, const QByteArray& success) {
    // A call without a key has nothing to record, and the store gets an empty optional.
    if (!key) return std::nullopt;
    // The compact form depends on the values and not on the spacing of the request, so equal
    // parameters give the same hash. The client's key must stay out of them, as it is recorded
    // beside the hash.
    const QByteArray params = QJsonDocument(otherParams).toJson(QJsonDocument::Compact);
    return IdempotencyKey{key->toUtf8(), QByteArray(method),
                          QCryptographicHash::hash(params, QCryptographicHash::Sha256).toHex(),
                          success};
}

// The answer of a save, written as text: the recorded result of the first run when it is a
// repeat.
CallOutcome saveOutcome(const std::optional<StoreFailure>& failed, const QByteArray& success,
                        const QByteArray& replayed) {
    // A failure comes first, whatever the other two texts hold. An empty replayed text can stand
    // for a first run because a recorded result is a JSON object and so has at least its braces.
    if (failed) return CallResult::failure(failed->message).toJson();
    if (replayed.isEmpty()) return EncodedResult{success, 0};
    metrics::server().idempotentRepeats.get().add();
    return EncodedResult{replayed, 0};
}

}  // namespace

// The count is written the Brazilian way, with dots between thousands, as in 50.000. The three
// values are filled in by one arg call, so a percent sign inside a value is not taken for a
// placeholder.
QString RdmCalendOper::tooManyRowsMessage(const QString& what, const QString& code) {
    return QStringLiteral(
               "A leitura passaria de %1 %2 do operador %3, o máximo de uma resposta: leia um "
               "período menor ou exclua os mais antigos.")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kMostRowsPerReading), what,
             code);
}

// Maps each method's wire name to its handler. A method that is missing from this table cannot be
// reached through call, which answers that it is unknown.
const QHash<QString, RdmCalendOper::Method>& RdmCalendOper::methods() {
    static const QHash<QString, Method> table{
        {QLatin1String(protocol::kGetFeriOper), &RdmCalendOper::getFeriOper},
        {QLatin1String(protocol::kGetPesqOper), &RdmCalendOper::getPesqOper},
        {QLatin1String(protocol::kGetDtFeriOper), &RdmCalendOper::getDtFeriOper},
        {QLatin1String(protocol::kSetDtFeriOper), &RdmCalendOper::setDtFeriOper},
        {QLatin1String(protocol::kSetFeriOper), &RdmCalendOper::setFeriOper},
        {QLatin1String(protocol::kGetHistFeriOper), &RdmCalendOper::getHistFeriOper},
        {QLatin1String(protocol::kPurgeHistFeriOper), &RdmCalendOper::purgeHistFeriOper},
        {QLatin1String(protocol::kCreateFeedToken), &RdmCalendOper::createFeedToken},
        {QLatin1String(protocol::kRevokeFeedToken), &RdmCalendOper::revokeFeedToken},
        {QLatin1String(protocol::kGetFeedTokens), &RdmCalendOper::getFeedTokens},
    };
    return table;
}

CallOutcome RdmCalendOper::call(const QString& method, const QJsonArray& params) {
    // An unknown name yields a null pointer, which must be ruled out before the call through it
    // below.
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
    // The same order holds in the other handlers: parameters are read first, and no value is used
    // until the reader is known to hold no error.
    if (reader.error()) return *reader.error();
    // Must come before the code check: an empty code is a valid question here, with no rows as its
    // answer.
    if (code.isEmpty()) return packetResult(fullShape(), code, noRows);
    if (std::optional<QString> reason = InputRules::checkOperatorCode(code)) {
        return CallResult::failure(*reason).toJson();
    }
    // Capturing by reference works because packetResult runs the reading before it returns.
    return packetResult(fullShape(), code, [&](const FeriOperStore::DayReader& read) {
        return m_store.daysOfOperator(code, read);
    });
}

CallOutcome RdmCalendOper::getPesqOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kGetPesqOper), params, 2);
    const QString code = reader.text(0, QStringLiteral("código do operador"));
    const double oleDay = reader.date(1, QStringLiteral("dia"));
    if (reader.error()) return *reader.error();
    // The day is validated before the empty code is answered, so an invalid day is refused even
    // when the code is empty.
    const std::optional<QDate> day = InputRules::day(oleDay);
    if (!day) return CallResult::failure(InputRules::invalidDayMessage()).toJson();
    if (code.isEmpty()) return packetResult(dayShape(), code, noRows);
    if (std::optional<QString> reason = InputRules::checkOperatorCode(code)) {
        return CallResult::failure(*reason).toJson();
    }
    return packetResult(dayShape(), code, [&](const FeriOperStore::DayReader& read) {
        return m_store.dayOfOperator(code, *day, read);
    });
}

CallOutcome RdmCalendOper::getDtFeriOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kGetDtFeriOper), params, 3);
    const auto read = readRange(reader, EmptyCode::Allowed);
    // A JSON-RPC error leaves without refs; from here on every answer, refusals included, carries
    // the two days back.
    if (const wire::RpcError* error = std::get_if<wire::RpcError>(&read)) return *error;
    const Range& range = std::get<Range>(read);
    if (range.refusal) return withRefs(CallResult::failure(*range.refusal), range);
    if (range.code.isEmpty()) return packetResult(fullShape(), range.code, noRows, refsOf(range));
    return packetResult(
        fullShape(), range.code,
        [&](const FeriOperStore::DayReader& read) {
            return m_store.daysInRange(range.code, range.first, range.last, read);
        },
        refsOf(range));
}

CallOutcome RdmCalendOper::setDtFeriOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kSetDtFeriOper), params, 3,
                       ParamReader::OptionalKey::Accepted);
    // The error inside this result is not tested here because it is also kept in the reader. The
    // test after the key is read covers both, and std::get is reached only when the result holds a
    // Range.
    const auto read = readRange(reader, EmptyCode::Refused);
    const std::optional<QString> key = reader.idempotencyKey();
    if (reader.error()) return *reader.error();
    const Range& range = std::get<Range>(read);
    if (range.refusal) return withRefs(CallResult::failure(*range.refusal), range);
    // Written before the store runs, because the text is part of the key's record. It holds the
    // refs, so a repeat is answered with them as well.
    const QByteArray success = compactText(withRefs(CallResult::success(), range));
    QByteArray replayed;
    const std::optional<StoreFailure> failed = m_store.removeRange(
        range.code, range.first, range.last, stamp(),
        keyRecord(key, protocol::kSetDtFeriOper, reader.paramsWithoutKey(), success), &replayed);
    // Answered here because the failure that saveOutcome writes has no refs; what reaches
    // saveOutcome below is a success.
    if (failed) return withRefs(CallResult::failure(failed->message), range);
    return saveOutcome(failed, success, replayed);
}

CallOutcome RdmCalendOper::setFeriOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kSetFeriOper), params, 1,
                       ParamReader::OptionalKey::Accepted);
    const QJsonValue delta = reader.object(0, QStringLiteral("registro de alterações"));
    const std::optional<QString> key = reader.idempotencyKey();
    if (reader.error()) return *reader.error();
    QString reason;
    // Two stages can refuse the log, its parsing and then the reading of its changes. Both answer
    // a failure status with a reason before the store is touched.
    const std::optional<wire::ChangeLog> log = wire::ChangeLog::fromJson(delta, &reason);
    if (!log) return CallResult::failure(reason).toJson();
    std::variant<QList<DayChange>, QString> changes = ChangeLogReader::read(*log);
    if (const QString* refused = std::get_if<QString>(&changes))
        return CallResult::failure(*refused).toJson();
    // The same text answers every successful save: written once.
    static const QByteArray success = compactText(CallResult::success().toJson());
    QByteArray replayed;
    // All the log's changes go to the store in a single call, with one stamp and one key record.
    const std::optional<StoreFailure> failed = m_store.apply(
        std::get<QList<DayChange>>(changes), stamp(),
        keyRecord(key, protocol::kSetFeriOper, reader.paramsWithoutKey(), success), &replayed);
    return saveOutcome(failed, success, replayed);
}

// The range's values; a JSON-RPC error stays in `reader`.
std::variant<RdmCalendOper::Range, wire::RpcError> RdmCalendOper::readRange(ParamReader& reader,
                                                                            EmptyCode emptyCode) {
    Range range;
    range.code = reader.text(0, QStringLiteral("código do operador"));
    range.firstRef = reader.dateRef(kFirstRef, QStringLiteral("primeiro dia"));
    range.lastRef = reader.dateRef(kLastRef, QStringLiteral("último dia"));
    if (reader.error()) return *reader.error();
    const std::optional<QDate> first = InputRules::day(range.firstRef);
    const std::optional<QDate> last = InputRules::day(range.lastRef);
    // An invalid day outranks a bad code. With Allowed, an empty code skips the check and leaves
    // no refusal; with Refused, the empty text is checked like any other.
    if (!first || !last) {
        range.refusal = InputRules::invalidDayMessage();
    } else if (!range.code.isEmpty() || emptyCode == EmptyCode::Refused) {
        range.refusal = InputRules::checkOperatorCode(range.code);
    }
    // A null date is stored only along with a refusal, so callers must test refusal before they
    // use first or last. The refs keep the numbers as they were read, even for a refused range.
    range.first = first.value_or(QDate());
    range.last = last.value_or(QDate());
    return range;
}

QMap<int, QJsonValue> RdmCalendOper::refsOf(const Range& range) {
    return {{kFirstRef, range.firstRef}, {kLastRef, range.lastRef}};
}

// Takes the result by value and sets the refs on that copy, so a success and a failure are
// completed in the same way.
QJsonObject RdmCalendOper::withRefs(CallResult result, const Range& range) {
    const QMap<int, QJsonValue> refs = refsOf(range);
    for (auto it = refs.cbegin(); it != refs.cend(); ++it) result.setRef(it.key(), it.value());
    return result.toJson();
}

}  // namespace kov::appserver
