// The calendar subscription methods of "KOV13000.rdmCalendOper": making, revoking and listing an
// operator's feed tokens. A token is answered once, by the call that makes it; the server keeps
// only its hash.

#include <QDateTime>
#include <QJsonArray>

#include "base/Log.h"
#include "calendar/RdmCalendOper.h"
#include "rpc/InputRules.h"
#include "rpc/ParamReader.h"
#include "storage/FeedTokenStore.h"
#include "wire/Protocol.h"

namespace kov::appserver {

namespace {

using wire::CallResult;
namespace protocol = wire::protocol;

// Gives UTC with three decimals and a trailing Z, whatever the server's time zone: 0 becomes
// "1970-01-01T00:00:00.000Z".
QString utcText(qint64 milliseconds) {
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

// A failure status for a code that is not twelve digits.
std::optional<CallOutcome> checkCode(const QString& code) {
    // An empty optional means the code passed and the caller goes on. The three methods below call
    // this without testing for an empty code first, unlike the history methods.
    if (std::optional<QString> reason = InputRules::checkOperatorCode(code))
        return CallResult::failure(*reason).toJson();
    return std::nullopt;
}

}  // namespace

// Only a token the store has accepted gets as far as the log line and the answer; each earlier
// return leaves without one.
CallOutcome RdmCalendOper::createFeedToken(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kCreateFeedToken), params, 1);
    const QString code = reader.text(0, QStringLiteral("código do operador"));
    // The reader keeps its error, so the parameters are read first and tested once. A malformed
    // call is answered with that RPC error, a bad value with a failure status.
    if (reader.error()) return *reader.error();
    if (std::optional<CallOutcome> refused = checkCode(code)) return *refused;
    const StoreResult<NewFeedToken> made = FeedTokenStore::create(m_database, code, stamp());
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&made))
        return CallResult::failure(failed->message).toJson();
    const NewFeedToken& token = std::get<NewFeedToken>(made);
    // Logs the id and the operator but not the token itself, which must stay out of the log
    // because it is what opens the calendar.
    qCInfo(lcAppServer).noquote()
        << QStringLiteral("calendar subscription %1 made for operator %2").arg(token.id).arg(code);
    QJsonObject result = CallResult::success().toJson();
    // The id travels as text, the form revokeFeedToken takes back; a JSON number read as a double
    // is exact only up to 2^53.
    result.insert(QStringLiteral("id"), QString::number(token.id));
    result.insert(QStringLiteral("token"), QString::fromLatin1(token.token));
    // The token enters the query without percent-encoding, so it must hold only characters a URL
    // allows there. Code 000000000123 gives "/calendario/000000000123.ics?token=" and then the
    // token.
    const QString path =
        QStringLiteral("/calendario/%1.ics?token=%2").arg(code, QString::fromLatin1(token.token));
    result.insert(QStringLiteral("path"), path);
    // The two are joined without a separator: the path brings the leading slash, so the base must
    // end without one. With no base the client still gets "path" and can put its own address
    // before it.
    if (!m_feedBase.isEmpty()) result.insert(QStringLiteral("url"), m_feedBase + path);
    return result;
}

CallOutcome RdmCalendOper::revokeFeedToken(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kRevokeFeedToken), params, 2);
    const QString code = reader.text(0, QStringLiteral("código do operador"));
    const QString idText = reader.text(1, QStringLiteral("identificador da assinatura"));
    if (reader.error()) return *reader.error();
    if (std::optional<CallOutcome> refused = checkCode(code)) return *refused;
    // Left unset when the client sends an empty id, which asks the store for all of the operator's
    // tokens.
    std::optional<qint64> id;
    if (!idText.isEmpty()) {
        bool ok = false;
        id = idText.toLongLong(&ok);
        // "12a", "0", "-3" and a number too large for 64 bits are all refused here. Bad text must
        // never be treated like an empty one, or a mistyped id would revoke every subscription of
        // the operator.
        if (!ok || *id <= 0)
            return CallResult::failure(
                       QStringLiteral("Identificador de assinatura inválido: %1.").arg(idText))
                .toJson();
    }
    // The code goes along with the id, so the store knows whose token is meant as well as which
    // one.
    const StoreResult<qint64> revoked =
        FeedTokenStore::revoke(m_database, code, id, QDateTime::currentMSecsSinceEpoch());
    if (const StoreFailure* failed = std::get_if<StoreFailure>(&revoked))
        return CallResult::failure(failed->message).toJson();
    qCInfo(lcAppServer).noquote() << QStringLiteral(
                                         "%1 calendar subscription(s) of operator %2 revoked")
                                         .arg(std::get<qint64>(revoked))
                                         .arg(code);
    QJsonObject result = CallResult::success().toJson();
    // A count of 0 is still a success; the client tells from the number whether anything was
    // revoked.
    result.insert(QStringLiteral("revoked"), std::get<qint64>(revoked));
    return result;
}

CallOutcome RdmCalendOper::getFeedTokens(const QJsonArray& params) {
    ParamReader reader(QLatin1String(protocol::kGetFeedTokens), params, 1);
    const QString code = reader.text(0, QStringLiteral("código do operador"));
    if (reader.error()) return *reader.error();
    if (std::optional<CallOutcome> refused = checkCode(code)) return *refused;
    QJsonArray tokens;
    const std::optional<StoreFailure> failed =
        FeedTokenStore::list(m_database, code, [&](const StoredFeedToken& token) {
            // "revoked" is present in each object, as JSON null while the token has no revocation
            // time, so a client can test the value without testing for the key.
            tokens.append(QJsonObject{
                {QStringLiteral("id"), QString::number(token.id)},
                {QStringLiteral("created"), utcText(token.createdUtcMilliseconds)},
                {QStringLiteral("by"), token.createdBy},
                {QStringLiteral("revoked"), token.revokedUtcMilliseconds
                                                ? QJsonValue(utcText(*token.revokedUtcMilliseconds))
                                                : QJsonValue(QJsonValue::Null)}});
        });
    // Rows gathered before a failure are dropped with the array: the list is answered whole or not
    // at all. An operator without tokens gets an empty array.
    if (failed) return CallResult::failure(failed->message).toJson();
    QJsonObject result = CallResult::success().toJson();
    result.insert(QStringLiteral("tokens"), tokens);
    return result;
}

}  // namespace kov::appserver
