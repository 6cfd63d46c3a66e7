// Each step reads the version again inside its own transaction, so a step is applied once even
// when another process raced to the same point.
#include "storage/Migrations.h"

#include <QMap>

#include "base/Log.h"
#include "storage/Database.h"
#include "storage/PortableStatements.h"
#include "storage/Utf8Text.h"
#include "storage/postgres/PostgresStatements.h"
#include "storage/sqlite/SqliteStatements.h"

namespace kov::appserver {

namespace {

const SqlStatement kLock{nullptr, postgres::kLockMigrations};
const SqlStatement kUnlock{nullptr, postgres::kUnlockMigrations};
const SqlStatement kCreateVersionTable = SqlStatement::portable(portable::kCreateSchemaVersion);
const SqlStatement kVersionTable{sqlite::kSchemaVersionTableExists,
                                 postgres::kSchemaVersionTableExists};
const SqlStatement kVersion = SqlStatement::portable(portable::kSchemaVersion);
const SqlStatement kClearVersion = SqlStatement::portable(portable::kClearSchemaVersion);
const SqlStatement kSetVersion = SqlStatement::portable(portable::kSetSchemaVersion);
const SqlStatement kDescriptions = SqlStatement::portable(portable::kDescriptions);
const SqlStatement kRepairDescription = SqlStatement::portable(portable::kRepairDescription);
const SqlStatement kCreateIdempotencyKeys{sqlite::kCreateIdempotencyKeys,
                                          postgres::kCreateIdempotencyKeys};
const SqlStatement kCreateHistory[] = {
    {sqlite::kCreateHistory, postgres::kCreateHistory},
    SqlStatement::portable(portable::kCreateHistoryDayIndex),
    SqlStatement::portable(portable::kCreateHistoryMomentIndex),
};
const SqlStatement kCreateFeedTokens[] = {
    {sqlite::kCreateFeedTokens, postgres::kCreateFeedTokens},
    SqlStatement::portable(portable::kCreateFeedTokenOperatorIndex),
    SqlStatement::portable(portable::kCreateHistoryVersionIndex),
};

// Holds copies, because the texts of a row are only views into the database's buffer and the
// updates run after the reading has ended.
struct Repair {
    QByteArray code;
    QByteArray day;
    QByteArray description;
};

// Servers before versions stored a lone surrogate sent as "\ud800" as bytes that are not UTF-8;
// such a row broke every reading of its operator. PostgreSQL refuses such bytes in a UTF-8
// database, so there the step finds nothing.
std::optional<StoreFailure> repairInvalidText(Database& database) {
    QList<Repair> repairs;
    if (std::optional<StoreFailure> failed =
            database.run(kDescriptions, {}, [&](const SqlRow& row) {
                if (Utf8Text::isValid(row.text(2))) return;
                repairs.append({QByteArray(row.text(0).data(), qsizetype(row.text(0).size())),
                                QByteArray(row.text(1).data(), qsizetype(row.text(1).size())),
                                Utf8Text::repaired(row.text(2))});
            })) {
        return failed;
    }
    QMap<QByteArray, int> perOperator;
    for (const Repair& repair : repairs) {
        if (std::optional<StoreFailure> failed = database.run(
                kRepairDescription, {SqlValue::text(repair.description),
                                     SqlValue::text(repair.code), SqlValue::text(repair.day)})) {
            return failed;
        }
        ++perOperator[repair.code];
    }
    for (auto it = perOperator.cbegin(); it != perOperator.cend(); ++it) {
        qCWarning(lcAppServer).noquote()
            << QStringLiteral(
                   "schema migration 1: operator %1: %2 description(s) held bytes "
                   "that are not UTF-8, replaced by U+FFFD")
                   .arg(QString::fromLatin1(it.key()))
                   .arg(it.value());
    }
    return std::nullopt;
}

std::optional<StoreFailure> createIdempotencyKeys(Database& database) {
    return database.execute(kCreateIdempotencyKeys);
}

// One row per changed day, written in the change's own transaction (HistoryStore). SEQ gives
// the order of writing; DTALTERACAO is milliseconds since 1970 UTC.
template <std::size_t N>
std::optional<StoreFailure> executeAll(Database& database, const SqlStatement (&statements)[N]) {
    for (const SqlStatement& statement : statements) {
        if (std::optional<StoreFailure> failed = database.execute(statement)) return failed;
    }
    return std::nullopt;
}

std::optional<StoreFailure> createHistory(Database& database) {
    return executeAll(database, kCreateHistory);
}

// Calendar subscriptions (FeedTokenStore), and the index that answers a feed's poll.
std::optional<StoreFailure> createFeedTokens(Database& database) {
    return executeAll(database, kCreateFeedTokens);
}

struct Step {
    const char* what;  // for the log
    std::optional<StoreFailure> (*apply)(Database&);
};

// Step N brings version N-1 to N. Steps are never changed once released: a new change of the
// schema is a new step at the end. What a step says is what it did on every database, a new one
// included: the repair of step 1 reports each repair it makes by itself.
const Step kSteps[] = {
    {"descriptions checked for bytes that are not UTF-8", repairInvalidText},
    {"idempotency keys", createIdempotencyKeys},
    {"history of the days", createHistory},
    {"calendar subscription tokens", createFeedTokens},
};

}  // namespace

// The version is the number of steps, so appending one to kSteps raises it without any other edit;
// the three steps listed give 3.
int Migrations::latestVersion() {
    return int(std::size(kSteps));
}

std::optional<StoreFailure> Migrations::recordedVersion(Database& database, int* version) {
    *version = 0;
    bool versioned = false;
    std::optional<StoreFailure> failed =
        database.run(kVersionTable, {}, [&](const SqlRow&) { versioned = true; });
    if (failed || !versioned) return failed;
    return database.run(kVersion, {}, [&](const SqlRow& row) { *version = int(row.integer(0)); });
}

std::optional<StoreFailure> Migrations::underLock(
    Database& database, const std::function<std::optional<StoreFailure>()>& work) {
    const bool postgres = database.backend() == Backend::Postgres;
    if (postgres) {
        if (std::optional<StoreFailure> failed = database.execute(kLock)) return failed;
    }
    std::optional<StoreFailure> failed = work();
    // Runs whether or not the work succeeded, as the session would otherwise keep other servers
    // waiting. Its own result is ignored, so the caller gets the outcome of the work.
    if (postgres) database.execute(kUnlock);
    return failed;
}

std::optional<StoreFailure> Migrations::apply(Database& database) {
    if (std::optional<StoreFailure> failed = database.execute(kCreateVersionTable)) return failed;
    for (bool applied = true; applied;) {
        if (std::optional<StoreFailure> failed = applyNext(database, &applied)) return failed;
    }
    return std::nullopt;
}

std::optional<StoreFailure> Migrations::applyNext(Database& database, bool* applied) {
    *applied = false;
    if (std::optional<StoreFailure> failed = database.begin()) return failed;
    int version = 0;
    std::optional<StoreFailure> failed =
        database.run(kVersion, {}, [&](const SqlRow& row) { version = int(row.integer(0)); });
    if (!failed && version > latestVersion()) {
        failed = StoreFailure{
            QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste "
                           "servidor (%2): atualize o servidor de aplicação.")
                .arg(version)
                .arg(latestVersion())};
    }
    if (failed || version == latestVersion()) {
        database.rollback();
        return failed;
    }
    const Step& step = kSteps[version];
    failed = step.apply(database);
    if (!failed) failed = database.run(kClearVersion, {});
    if (!failed) failed = database.run(kSetVersion, {SqlValue::integer(version + 1)});
    if (!failed) failed = database.commit();
    if (failed) {
        database.rollback();
        return failed;
    }
    qCInfo(lcAppServer).noquote()
        << QStringLiteral("schema migrated to version %1: %2").arg(version + 1).arg(step.what);
    *applied = true;
    return std::nullopt;
}

}  // namespace kov::appserver
