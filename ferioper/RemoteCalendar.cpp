/*
 * Makes the calls on the server's calendar module over one connection and turns the JSON answers
 * into days, packets, counts and objects. Reads that answer with a packet go through Packet, which
 * checks the result before parsing it; subscription calls go through CallObject, which checks the
 * result and hands back its object. History and subscription calls also run inside CallOffered, so
 * that a server without the method gives a readable message. Include takes the status apart
 * itself, because its caller gets a refusal as a value and not as an exception.
 */
#include "RemoteCalendar.h"

#include <QJsonArray>
#include <QJsonObject>

#include "core/Exceptions.h"
#include "net/RemoteCallError.h"
#include "services/Consiste.h"
#include "services/Orvalo.h"
#include "wire/CallResult.h"
#include "wire/ChangeLog.h"
#include "wire/DataPacket.h"
#include "wire/FeriOperFields.h"
#include "wire/OleDate.h"
#include "wire/Protocol.h"
#include "wire/RpcError.h"

using namespace kov::wire;

namespace {

constexpr int kMethodNotFound = static_cast<int>(ErrorCode::MethodNotFound);

// Each day becomes one Insert entry of the same log. The row holds values without names, so code,
// day and description have to stand in the order of FeriOperFields::all().
QJsonValue InsertLog(const QString& code, const TDayOffList& days) {
    ChangeLog log(FeriOperFields::all());
    for (const TDayOff& day : days)
        log.append({ChangeLog::Kind::Insert,
                    {},
                    QJsonArray{code, OleDate::fromDate(day.day), day.description}});
    return log.toJson();
}

// Columns are found by name, so their order in the server's packet does not matter; a missing one
// raises before a row is read.
int FieldIndex(const DataPacket& packet, const char* name) {
    for (qsizetype i = 0; i < packet.fields().size(); ++i)
        if (packet.fields().at(i).name == QLatin1String(name)) return static_cast<int>(i);
    throw ERemoteError(
        QStringLiteral("O servidor respondeu sem o campo %1.").arg(QLatin1String(name)));
}

TDayOffList DaysOf(const DataPacket& packet) {
    const int day = FieldIndex(packet, protocol::kDtFeriOper);
    const int description = FieldIndex(packet, protocol::kDsFeriOper);
    TDayOffList days;
    for (const QJsonArray& row : packet.rows()) {
        // A single value that does not convert to a day fails the whole reading, so the caller
        // never gets part of an operator's days as if it were the full list.
        const std::optional<QDate> date = OleDate::toWholeDay(row.at(day).toDouble());
        if (!date) throw ERemoteError(QStringLiteral("O servidor respondeu com um dia inválido."));
        days.append({*date, row.at(description).toString()});
    }
    return days;
}

}  // namespace

TRemoteCalendar::TRemoteCalendar() {
    connection_.SetServerName(QString::fromLatin1(protocol::kCalendOperModule));
    // The handler below captures this, so the object has to stay where it was built: a handler
    // copied along with the connection would still point at the first object.
    connection_.BeforeConnect = [this](TObject*) {
        connection_.SetHost(Orvalo::WebURL());
        connection_.SetPort(Orvalo::WebPort());
    };
}

void TRemoteCalendar::Connect() {
    connection_.SetConnected(true);
}

QJsonValue TRemoteCalendar::CallChecked(const QString& method,
                                        const std::vector<TRemoteArg>& args) {
    return Consiste::CheckResultServ(connection_.AppServer().Call(method, args), true, 0);
}

DataPacket TRemoteCalendar::Packet(const QString& method, const std::vector<TRemoteArg>& args) {
    QString error;
    const std::optional<DataPacket> parsed =
        DataPacket::fromJson(CallChecked(method, args), &error);
    if (!parsed) throw ERemoteError(QStringLiteral("Pacote inválido do servidor: %1").arg(error));
    return *parsed;
}

TDayOffList TRemoteCalendar::Days(const QString& code) {
    return DaysOf(Packet(QString::fromLatin1(protocol::kGetFeriOper), {TRemoteArg::Text(code)}));
}

namespace {

// Runs a call; a server that lacks the method gets `missing` as the error.
template <class Call>
auto CallOffered(const Call& call, const QString& missing) {
    try {
        return call();
    } catch (const ERemoteCallError& e) {
        // Only the method-not-found code is translated; any other call error goes on unchanged,
        // with its own type and message.
        if (e.Code() != kMethodNotFound) throw;
        throw ERemoteError(missing);
    }
}

// Runs a history call; a server that lacks the method is said so plainly.
template <class Call>
auto HistoryCall(const Call& call) {
    return CallOffered(call, QStringLiteral("O servidor não oferece histórico (%1).")
                                 .arg(QLatin1String(protocol::kGetHistFeriOper)));
}

}  // namespace

// The packet is checked and parsed inside the wrapped call, yet those errors keep their own text
// unless they carry the method-not-found code.
DataPacket TRemoteCalendar::History(const QString& code, QDate first, QDate last) {
    return HistoryCall([&] {
        return Packet(QString::fromLatin1(protocol::kGetHistFeriOper),
                      {TRemoteArg::Text(code), TRemoteArg::Date(DateFromQDate(first)),
                       TRemoteArg::Date(DateFromQDate(last))});
    });
}

qint64 TRemoteCalendar::PurgeHistory(const QString& code, QDate before) {
    const QJsonValue result = HistoryCall([&] {
        return connection_.AppServer().Call(
            QString::fromLatin1(protocol::kPurgeHistFeriOper),
            {TRemoteArg::Text(code), TRemoteArg::Date(DateFromQDate(before))});
    });
    // Checked before the count is read: a result without "purged" reads as 0, so a failure left
    // unchecked could pass for a purge that found nothing to erase.
    Consiste::CheckResultServ(result, true, 0);
    return result.toObject().value(QStringLiteral("purged")).toInteger();
}

std::optional<QString> TRemoteCalendar::Include(const QString& code, const TDayOffList& days) {
    // A save: the connection adds the idempotency key when the server takes keys, and repeats
    // the call under it when the answer is lost.
    const QJsonValue result = connection_.AppServer().Call(
        QString::fromLatin1(protocol::kSetFeriOper), {TRemoteArg::Variant(InsertLog(code, days))},
        TCallEffect::Changes);
    QString error;
    const std::optional<CallResult> answer = CallResult::fromJson(result, &error);
    // Three outcomes: an answer that cannot be parsed raises, an ok status gives nullopt, and a
    // failure status gives the server's message for the caller to report.
    if (!answer) throw ERemoteError(error);
    if (answer->ok()) return std::nullopt;
    return answer->message();
}

QJsonObject TRemoteCalendar::CallObject(const char* method, const std::vector<TRemoteArg>& args,
                                        const QString& missing) {
    const QJsonValue result = CallOffered(
        [&] { return connection_.AppServer().Call(QString::fromLatin1(method), args); }, missing);
    Consiste::CheckResultServ(result, true, 0);
    return result.toObject();
}

namespace {

QString NoSubscriptions(const char* method) {
    return QStringLiteral("O servidor não oferece assinaturas de calendário (%1).")
        .arg(QLatin1String(method));
}

}  // namespace

QJsonObject TRemoteCalendar::CreateSubscription(const QString& code) {
    return CallObject(protocol::kCreateFeedToken, {TRemoteArg::Text(code)},
                      NoSubscriptions(protocol::kCreateFeedToken));
}

// The id is sent as given, empty included, and an answer without "revoked" counts as 0.
qint64 TRemoteCalendar::RevokeSubscriptions(const QString& code, const QString& id) {
    return CallObject(protocol::kRevokeFeedToken, {TRemoteArg::Text(code), TRemoteArg::Text(id)},
                      NoSubscriptions(protocol::kRevokeFeedToken))
        .value(QStringLiteral("revoked"))
        .toInteger();
}

QJsonArray TRemoteCalendar::Subscriptions(const QString& code) {
    return CallObject(protocol::kGetFeedTokens, {TRemoteArg::Text(code)},
                      NoSubscriptions(protocol::kGetFeedTokens))
        .value(QStringLiteral("tokens"))
        .toArray();
}
