// The tokens of the calendar subscriptions (FEED_TOKENS): each gives read access to one
// operator's days through the HTTP port. Only a token's SHA-256 is stored; the token itself is
// handed out once, when it is made, and cannot be read back.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "storage/HistoryEntry.h"
#include "storage/StoreFailure.h"

namespace kov::appserver {

class Database;

struct NewFeedToken {
    qint64 id;
    QByteArray token;  // 256 random bits, base64url without padding (43 characters)
};

struct StoredFeedToken {
    qint64 id;
    qint64 createdUtcMilliseconds;
    QString createdBy;  // empty when the session named no operator
    std::optional<qint64> revokedUtcMilliseconds;
};

class FeedTokenStore {
public:
    // A fresh token for the operator, committed when this returns.
    static StoreResult<NewFeedToken> create(Database& database, const QString& code,
                                            const HistoryStamp& stamp);
    // Revokes the operator's token `id`, or all of them without it; gives how many were live.
    static StoreResult<qint64> revoke(Database& database, const QString& code,
                                      std::optional<qint64> id, qint64 utcMilliseconds);
    // The operator's tokens, live and revoked, oldest first.
    static std::optional<StoreFailure> list(
        Database& database, const QString& code,
        const std::function<void(const StoredFeedToken&)>& visit);
    // The operator a live token opens; nothing for a token that is wrong or revoked.
    static StoreResult<std::optional<QString>> operatorOf(Database& database, QByteArrayView token);
};

}  // namespace kov::appserver
