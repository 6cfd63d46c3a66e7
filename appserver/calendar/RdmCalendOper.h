// "KOV13000.rdmCalendOper": the operator calendar's remote data module over FERIOPER.
#pragma once

#include <QHash>
#include <QMap>

#include "rpc/RemoteDataModule.h"
#include "rpc/SessionIdentity.h"
#include "storage/FeriOperStore.h"
#include "wire/CallResult.h"

namespace kov::appserver {

class ParamReader;

// Methods and their positional parameters:
//   GetFeriOper(text code)                               -> packet of all the operator's days
//   GetPesqOper(text code, date day)                      -> packet with DTFERIOPER, 0 or 1 row
//   GetDtFeriOper(text code, dateRef first, dateRef last) -> packet of the days in the range
//   SetDtFeriOper(text code, dateRef first, dateRef last [, text key]) -> removes the days in
//                                                        the range
//   SetFeriOper(change log [, text key])                  -> applies the log, all or nothing
//   GetHistFeriOper(text code, date first, date last)     -> packet of the history rows
//   PurgeHistFeriOper(text code, date before)             -> erases history written before the
//                                                        day, of one operator or ("") of all
//   CreateFeedToken(text code)                            -> a new calendar subscription token:
//                                                        "id", "token" and, when the server
//                                                        knows its HTTP address, "url"
//   RevokeFeedToken(text code, text id)                   -> revokes that token, or ("") all
//                                                        of the operator's: "revoked" (count)
//   GetFeedTokens(text code)                              -> "tokens": id, created, by, revoked
// Every save records its changed days in the history, naming the session's operator.
// A save with an idempotency key that was already committed under the same key and
// parameters answers the result of that first run without applying anything again.
// The reading methods answer an empty code with an empty packet (the client asks with it while
// starting), and a reading of more than kMostRowsPerReading rows (ReadingBound.h) with a failure
// status, whole or not at all. Every method answers bad values with a failure status and writes
// nothing; the by-reference dates come back unchanged in "refs", whatever the status.
class RdmCalendOper : public RemoteDataModule {
public:
    // `feedBaseUrl`: where the HTTP port is reached ("https://host:port"), empty when the server
    // has none; the URLs of new subscriptions start with it.
    RdmCalendOper(Database& database, const SessionIdentity& identity,
                  const QString& feedBaseUrl = QString())
        : m_database(database), m_identity(identity), m_store(database), m_feedBase(feedBaseUrl) {}

    CallOutcome call(const QString& method, const QJsonArray& params) override;
    // The failure of a reading that would pass kMostRowsPerReading rows of `what` ("dias",
    // "registros de histórico") of the operator.
    static QString tooManyRowsMessage(const QString& what, const QString& code);

private:
    using Method = CallOutcome (RdmCalendOper::*)(const QJsonArray&);
    static const QHash<QString, Method>& methods();

    CallOutcome getFeriOper(const QJsonArray& params);
    CallOutcome getPesqOper(const QJsonArray& params);
    CallOutcome getDtFeriOper(const QJsonArray& params);
    CallOutcome setDtFeriOper(const QJsonArray& params);
    CallOutcome setFeriOper(const QJsonArray& params);
    // In RdmCalendOperHistory.cpp.
    CallOutcome getHistFeriOper(const QJsonArray& params);
    CallOutcome purgeHistFeriOper(const QJsonArray& params);
    HistoryStamp stamp() const;
    // In RdmCalendOperFeeds.cpp.
    CallOutcome createFeedToken(const QJsonArray& params);
    CallOutcome revokeFeedToken(const QJsonArray& params);
    CallOutcome getFeedTokens(const QJsonArray& params);

    // The three parameters of the range methods. `refusal` is set when a value is refused; the
    // raw by-reference values are kept to be echoed in "refs".
    struct Range {
        QString code;
        double firstRef;
        double lastRef;
        QDate first;
        QDate last;
        std::optional<QString> refusal;
    };
    // Whether a range may name no operator (a reading of nobody's days finds none).
    enum class EmptyCode { Refused, Allowed };
    static std::variant<Range, wire::RpcError> readRange(ParamReader& reader, EmptyCode emptyCode);
    static QMap<int, QJsonValue> refsOf(const Range& range);
    static QJsonObject withRefs(wire::CallResult result, const Range& range);

    Database& m_database;
    const SessionIdentity& m_identity;
    FeriOperStore m_store;
    QString m_feedBase;
};

}  // namespace kov::appserver
