// The history methods of "KOV13000.rdmCalendOper": reading an operator's history, and the purge
// that only a connection identified by its token may ask for.

#include "base/Log.h"
#include "calendar/RdmCalendOper.h"
#include "rpc/InputRules.h"
#include "rpc/PacketWriter.h"
#include "rpc/ParamReader.h"
#include "storage/HistoryStore.h"
#include "storage/ReadingBound.h"
#include "wire/FeriOperFields.h"
#include "wire/Protocol.h"

namespace kov::appserver {

namespace {

using wire::CallResult;
using wire::PacketField;
namespace protocol = wire::protocol;

constexpr int kKindSize = 10;
// 1 January 1970 as an OLE day number.
constexpr double kUnixEpochOleDay = 25569.0;
// 24 * 60 * 60 * 1000, kept as a double so that the division in writeHistoryRow keeps the time of
// day as a fraction.
constexpr double kMillisecondsPerDay = 86400000.0;

// The order here is the order in which writeHistoryRow writes its values, so a field added,
// removed or moved must change in both places. The list is built once, on first use, which C++
// makes safe between threads, and the reference stays valid for the rest of the run.
const QList<PacketField>& historyFields() {
    static const QList<PacketField> fields{
        wire::FeriOperFields::code(),
        wire::FeriOperFields::day(),
        {QStringLiteral("TPALTERACAO"), PacketField::Type::String, kKindSize},
        {QStringLiteral("DSANTERIOR"), PacketField::Type::String, protocol::kDsFeriOperSize},
        {QStringLiteral("DSNOVA"), PacketField::Type::String, protocol::kDsFeriOperSize},
        {QStringLiteral("DTALTERACAO"), PacketField::Type::DateTime, 0},
        {QStringLiteral("CDOPERSESSAO"), PacketField::Type::String, protocol::kCdOperadorSize},
    };
    return fields;
}

// NULL descriptions and an unknown author travel as empty text, as in the other packets.
void writeHistoryRow(PacketWriter& writer, const StoredHistory& row) {
    // Values go in by position, seven of them, matching historyFields() one for one.
    writer.beginRow();
    writer.utf8(row.code);
    writer.integer(row.oleDay);
    writer.utf8(row.kind);
    writer.utf8(row.oldDescription.value_or(std::string_view()));
    writer.utf8(row.newDescription.value_or(std::string_view()));
    // Turns milliseconds since 1970 into an OLE date, whole days before the point and the time of
    // day after it: 43200000 gives 25569 + 0.5 = 25569.5, noon on 1 January 1970. The result stays
    // in UTC.
    writer.number(kUnixEpochOleDay + double(row.utcMilliseconds) / kMillisecondsPerDay);
    writer.utf8(row.author.value_or(std::string_view()));
    writer.endRow();
}

QString purgeRefusal() {
    return QStringLiteral(
        "Expurgo do histórico recusado: só uma conexão identificada por um token de acesso "
        "ligado a um operador (no arquivo de token do servidor) pode expurgar o histórico.");
}

}  // namespace

// The author comes from the session's identity and not from a call's parameters, so a client
// cannot name someone else in a request. createFeedToken uses it as well as the purge.
HistoryStamp RdmCalendOper::stamp() const {
    return HistoryStamp::now(m_identity.operatorCode);
}

// All values are checked before the database is touched. The dates are checked even when the code
// is empty, so a bad day fails there too.
CallOutcome RdmCalendOper::getHistFeriOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kGetHistFeriOper), params, 3);
    const QString code = reader.text(0, QStringLiteral("código do operador"));
    const double firstOle = reader.date(1, QStringLiteral("primeiro dia"));
    const double lastOle = reader.date(2, QStringLiteral("último dia"));
    if (reader.error()) return *reader.error();
    const std::optional<QDate> first = InputRules::day(firstOle);
    const std::optional<QDate> last = InputRules::day(lastOle);
    if (!first || !last) return CallResult::failure(InputRules::invalidDayMessage()).toJson();
    if (!code.isEmpty()) {
        if (std::optional<QString> reason = InputRules::checkOperatorCode(code))
            return CallResult::failure(*reason).toJson();
    }
    // Made before the code is looked at, so that an empty code still answers a packet with its
    // field list and no rows.
    PacketWriter writer(historyFields());
    if (!code.isEmpty()) {
        qint64 rows = 0;
        if (std::optional<StoreFailure> failed =
                HistoryStore::read(m_database, code, *first, *last, [&](const StoredHistory& row) {
                    // Past the bound rows are counted but no longer written, which keeps the
                    // packet from growing while the count shows that the bound was passed. If the
                    // bound were 3, three rows would be answered whole; a fourth would make the
                    // count 4 and fail the reading below.
                    if (++rows <= kMostRowsPerReading) writeHistoryRow(writer, row);
                }))
            return CallResult::failure(failed->message).toJson();
        if (rows > kMostRowsPerReading)
            return CallResult::failure(
                       tooManyRowsMessage(QStringLiteral("registros de histórico"), code))
                .toJson();
    }
    return EncodedResult{writer.finishResult(CallResult::success().toJson())};
}

// The checks run from the form of the call to its values and then to the right to purge, and the
// store is reached only after all of them.
CallOutcome RdmCalendOper::purgeHistFeriOper(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kPurgeHistFeriOper), params, 2);
    const QString code = reader.text(0, QStringLiteral("código do operador"));
    const double beforeOle = reader.date(1, QStringLiteral("dia de corte"));
    if (reader.error()) return *reader.error();
    const std::optional<QDate> before = InputRules::day(beforeOle);
    if (!before) return CallResult::failure(InputRules::invalidDayMessage()).toJson();
    if (!code.isEmpty()) {
        if (std::optional<QString> reason = InputRules::checkOperatorCode(code))
            return CallResult::failure(*reason).toJson();
    }
    // Having an operator code in the session is not enough; the token must prove it. As this test
    // follows the value checks, a bad date or code gets its own message on any connection.
    if (!m_identity.provenByToken) return CallResult::failure(purgeRefusal()).toJson();
    // An empty code reaches the store as it is and means every operator, as the log text below
    // also says. The stamp tells the store who purges and when.
    const StoreResult<qint64> purged = HistoryStore::purge(m_database, code, *before, stamp());
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&purged))
        return CallResult::failure(failed->message).toJson();
    const qint64 erased = std::get<qint64>(purged);
    // Names who purged, how much, whose history and up to which day. The last two texts go in with
    // one arg() call, so a percent sign in the first cannot be taken for a place marker.
    qCInfo(lcAppServer).noquote()
        << QStringLiteral("history purged by operator %1: %2 row(s) of %3 written before %4")
               .arg(m_identity.operatorCode)
               .arg(erased)
               .arg(code.isEmpty() ? QStringLiteral("every operator") : code,
                    before->toString(Qt::ISODate));
    QJsonObject result = CallResult::success().toJson();
    // A purge that finds nothing old enough is a success with 0.
    result.insert(QStringLiteral("purged"), erased);
    return result;
}

}  // namespace kov::appserver
