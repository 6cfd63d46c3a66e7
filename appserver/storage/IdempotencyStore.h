// The table of idempotency keys (IDEMPOTENCY_KEYS), used inside a change's own transaction so
// that a key is recorded exactly when its change commits, and never for a failed call.
#pragma once

#include <QByteArray>
#include <optional>

#include "storage/IdempotencyKey.h"
#include "storage/StoreFailure.h"

namespace kov::appserver {

class Database;

class IdempotencyStore {
public:
    // Records the key with its call and result. A key already recorded for the same call gives
    // back the result recorded then (the change must not run again); for another call, a
    // failure. On PostgreSQL a second server claiming the same key waits for the first one's
    // transaction, then sees its row.
    static StoreResult<std::optional<QByteArray>> claim(Database& database,
                                                        const IdempotencyKey& key);
    // For a key already recorded: the result recorded for the same call, or the failure for
    // another call. Nothing (no value) when the key is not recorded.
    static StoreResult<std::optional<QByteArray>> recorded(Database& database,
                                                           const IdempotencyKey& key);
    // Called once per key recorded by a statement of the caller's own (not by claim()), so that
    // pruning keeps its pace.
    static std::optional<StoreFailure> noteRecorded(Database& database);
    // Keys are kept at least 24 hours and at least the last 100,000: only keys that are both
    // older and beyond that count go.
    static std::optional<StoreFailure> prune(Database& database);
};

}  // namespace kov::appserver
