// The tool's side of "KOV13000.rdmCalendOper": the platform's connection, reaching the server the
// host's session names (host and port read from the session at every connect, the token the
// session installed), and the calls the tool makes on it.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "DayOff.h"
#include "net/NetConnection.h"
#include "wire/DataPacket.h"

class TRemoteCalendar {
public:
    TRemoteCalendar();

    // Raises ERemoteError when the server cannot be reached or refuses the session.
    void Connect();

    // Every day of the operator. Raises ERemoteError on a failed call or a failure status.
    TDayOffList Days(const QString& code);

    // Adds the days to the operator in one change log: all of them or none. Null on success, the
    // server's message on a failure status; raises ERemoteError when the call itself fails. The
    // log carries a fresh idempotency key when the server takes keys.
    std::optional<QString> Include(const QString& code, const TDayOffList& days);

    // The operator's history rows from first to last, as the server's packet has them. Raises
    // ERemoteError, saying so plainly when the server has no history method.
    kov::wire::DataPacket History(const QString& code, QDate first, QDate last);
    // Erases the history the server wrote before that day, of the operator or (empty code) of
    // every operator; gives the count of rows erased. Raises ERemoteError with the server's
    // message when it refuses (the connection's token must be tied to an operator).
    qint64 PurgeHistory(const QString& code, QDate before);

    // The operator's calendar subscriptions (CreateFeedToken, RevokeFeedToken, GetFeedTokens): the
    // server's result objects as it answers them. Raises ERemoteError, saying so plainly when the
    // server has no subscriptions.
    QJsonObject CreateSubscription(const QString& code);
    qint64 RevokeSubscriptions(const QString& code, const QString& id);
    QJsonArray Subscriptions(const QString& code);

private:
    QJsonObject CallObject(const char* method, const std::vector<TRemoteArg>& args,
                           const QString& missing);
    kov::wire::DataPacket Packet(const QString& method, const std::vector<TRemoteArg>& args);
    QJsonValue CallChecked(const QString& method, const std::vector<TRemoteArg>& args);

    TNetConnection connection_{nullptr};
};
