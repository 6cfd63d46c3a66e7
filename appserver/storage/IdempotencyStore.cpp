// A key's row is inserted before the change runs; when the change fails, the transaction (or
// the savepoint) that holds both is rolled back, so nothing of a failed call stays.
#include "storage/IdempotencyStore.h"

#include <QDateTime>
#include <atomic>

#include "storage/Database.h"
#include "storage/PortableStatements.h"

namespace kov::appserver {

namespace {

constexpr qint64 kKeepSeconds = 24 * 60 * 60;
constexpr qint64 kKeepCount = 100000;
// One claim in this many also prunes, so the table stays near its bound at little cost.
constexpr int kPruneEvery = 1000;

const SqlStatement kInsertKey = SqlStatement::portable(portable::kInsertKey);
const SqlStatement kRecordedKey = SqlStatement::portable(portable::kRecordedKey);
const SqlStatement kPruneKeys = SqlStatement::portable(portable::kPruneKeys);

std::atomic<int> g_claims{0};

StoreFailure otherCall() {
    return StoreFailure{QStringLiteral(
        "Chave de idempotência já usada em outra gravação, com outros parâmetros: use uma chave "
        "nova para cada gravação.")};
}

}  // namespace

StoreResult<std::optional<QByteArray>> IdempotencyStore::claim(Database& database,
                                                               const IdempotencyKey& key) {
    qint64 inserted = 0;
    if (std::optional<StoreFailure> failed = database.run(
            kInsertKey,
            {SqlValue::text(key.key), SqlValue::text(key.method), SqlValue::text(key.paramsHash),
             SqlValue::text(key.result), SqlValue::integer(QDateTime::currentSecsSinceEpoch())},
            nullptr, &inserted)) {
        return *failed;
    }
    if (inserted == 1) {
        if (std::optional<StoreFailure> failed = noteRecorded(database)) return *failed;
        return std::optional<QByteArray>();
    }
    const StoreResult<std::optional<QByteArray>> found = recorded(database, key);
    // A row gone between the two statements (pruned meanwhile) is no call of the same kind.
    if (const auto* result = std::get_if<std::optional<QByteArray>>(&found); result && !*result)
        return otherCall();
    return found;
}

StoreResult<std::optional<QByteArray>> IdempotencyStore::recorded(Database& database,
                                                                  const IdempotencyKey& key) {
    bool found = false;
    bool sameCall = false;
    QByteArray result;
    if (std::optional<StoreFailure> failed =
            database.run(kRecordedKey, {SqlValue::text(key.key)}, [&](const SqlRow& row) {
                found = true;
                sameCall = row.text(0) == std::string_view(key.method.constData()) &&
                           row.text(1) == std::string_view(key.paramsHash.constData());
                result = QByteArray(row.text(2).data(), qsizetype(row.text(2).size()));
            })) {
        return *failed;
    }
    if (!found) return std::optional<QByteArray>();
    if (!sameCall) return otherCall();
    return std::optional<QByteArray>(result);
}

std::optional<StoreFailure> IdempotencyStore::noteRecorded(Database& database) {
    if (g_claims.fetch_add(1, std::memory_order_relaxed) % kPruneEvery != kPruneEvery - 1)
        return std::nullopt;
    return prune(database);
}

std::optional<StoreFailure> IdempotencyStore::prune(Database& database) {
    return database.run(kPruneKeys,
                        {SqlValue::integer(QDateTime::currentSecsSinceEpoch() - kKeepSeconds),
                         SqlValue::integer(kKeepCount)});
}

}  // namespace kov::appserver
