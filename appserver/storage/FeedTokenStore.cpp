// Tokens carry 256 bits from the system's random source, so a plain SHA-256 suffices as their
// stored form: nobody can search that space, and a lookup is one index probe.
#include "storage/FeedTokenStore.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "storage/Database.h"
#include "storage/PortableStatements.h"

namespace kov::appserver {

namespace {

constexpr int kTokenWords = 8;  // 8 x 32 bits

const SqlStatement kInsert = SqlStatement::portable(portable::kInsertFeedToken);
const SqlStatement kRevokeAll = SqlStatement::portable(portable::kRevokeFeedTokens);
const SqlStatement kRevokeOne = SqlStatement::portable(portable::kRevokeFeedToken);
const SqlStatement kList = SqlStatement::portable(portable::kFeedTokensOfOperator);
const SqlStatement kOperatorOf = SqlStatement::portable(portable::kFeedTokenOperator);

QByteArray freshToken() {
    quint32 words[kTokenWords];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray hashOf(QByteArrayView token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

}  // namespace

StoreResult<NewFeedToken> FeedTokenStore::create(Database& database, const QString& code,
                                                 const HistoryStamp& stamp) {
    const QByteArray token = freshToken();
    const QByteArray hash = hashOf(token);
    const QByteArray codeText = code.toUtf8();
    const QByteArray author = stamp.author.toUtf8();
    qint64 id = 0;
    const std::optional<StoreFailure> failed = database.write(
        [&](Database& writer) {
            return writer.run(kInsert,
                              {SqlValue::text(codeText), SqlValue::text(hash),
                               SqlValue::integer(stamp.utcMilliseconds),
                               author.isEmpty() ? SqlValue::null() : SqlValue::text(author)},
                              [&](const SqlRow& row) { id = row.integer(0); });
        },
        WriteShape::SingleStatement);
    if (failed) return *failed;
    return NewFeedToken{id, token};
}

StoreResult<qint64> FeedTokenStore::revoke(Database& database, const QString& code,
                                           std::optional<qint64> id, qint64 utcMilliseconds) {
    const QByteArray codeText = code.toUtf8();
    qint64 revoked = 0;
    const std::optional<StoreFailure> failed = database.write(
        [&](Database& writer) {
            return id ? writer.run(kRevokeOne,
                                   {SqlValue::integer(utcMilliseconds), SqlValue::text(codeText),
                                    SqlValue::integer(*id)},
                                   nullptr, &revoked)
                      : writer.run(kRevokeAll,
                                   {SqlValue::integer(utcMilliseconds), SqlValue::text(codeText)},
                                   nullptr, &revoked);
        },
        WriteShape::SingleStatement);
    if (failed) return *failed;
    return revoked;
}

std::optional<StoreFailure> FeedTokenStore::list(
    Database& database, const QString& code,
    const std::function<void(const StoredFeedToken&)>& visit) {
    const QByteArray codeText = code.toUtf8();
    return database.run(kList, {SqlValue::text(codeText)}, [&](const SqlRow& row) {
        visit(StoredFeedToken{
            row.integer(0), row.integer(1), text(row.nullableText(2).value_or(std::string_view())),
            row.isNull(3) ? std::nullopt : std::optional<qint64>(row.integer(3))});
    });
}

StoreResult<std::optional<QString>> FeedTokenStore::operatorOf(Database& database,
                                                               QByteArrayView token) {
    const QByteArray hash = hashOf(token);
    std::optional<QString> code;
    const std::optional<StoreFailure> failed = database.run(
        kOperatorOf, {SqlValue::text(hash)}, [&](const SqlRow& row) { code = text(row.text(0)); });
    if (failed) return *failed;
    return code;
}

}  // namespace kov::appserver
