// Each step reads the version again inside its own transaction, so a step is applied once even
// when another process raced to the same point.
#include "storage/Migrations.h"

#include <QMap>

#include "Log.h"
#include "storage/Database.h"
#include "storage/Utf8Text.h"

namespace kov::appserver {

namespace {

// Any constant that no other program on the database uses as its advisory lock.
constexpr char kLock[] = "SELECT pg_advisory_lock(731300013)";
constexpr char kUnlock[] = "SELECT pg_advisory_unlock(731300013)";

const SqlStatement kVersion{"SELECT COALESCE(MAX(VERSION), 0) FROM SCHEMA_VERSION", nullptr};
const SqlStatement kVersionTable{
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'SCHEMA_VERSION'",
    "SELECT 1 WHERE to_regclass('schema_version') IS NOT NULL"};
const SqlStatement kClearVersion{"DELETE FROM SCHEMA_VERSION", nullptr};
const SqlStatement kSetVersion{"INSERT INTO SCHEMA_VERSION (VERSION) VALUES (?)", nullptr};

const SqlStatement kDescriptions{
    "SELECT CDOPERADOR, CAST(DTFERIOPER AS text), DSFERIOPER FROM FERIOPER "
    "WHERE DSFERIOPER IS NOT NULL",
    nullptr};
const SqlStatement kRepairDescription{
    "UPDATE FERIOPER SET DSFERIOPER = ? WHERE CDOPERADOR = ? AND DTFERIOPER = ?", nullptr};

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

template <std::size_t N>
std::optional<StoreFailure> executeAll(Database& database, const char* const (&statements)[N]) {
    for (const char* statement : statements) {
        if (std::optional<StoreFailure> failed = database.execute(statement)) return failed;
    }
    return std::nullopt;
}

std::optional<StoreFailure> createIdempotencyKeys(Database& database) {
    return database.execute(
        database.backend() == Backend::Sqlite
            ? "CREATE TABLE IDEMPOTENCY_KEYS (SEQ INTEGER PRIMARY KEY, IDEMKEY text NOT NULL "
              "UNIQUE, METHOD text NOT NULL, PARAMS_HASH text NOT NULL, RESULT text NOT NULL, "
              "CREATED_AT integer NOT NULL)"
            : "CREATE TABLE IDEMPOTENCY_KEYS (SEQ bigserial PRIMARY KEY, IDEMKEY varchar(64) NOT "
              "NULL UNIQUE, METHOD varchar(40) NOT NULL, PARAMS_HASH varchar(64) NOT NULL, "
              "RESULT text NOT NULL, CREATED_AT bigint NOT NULL)");
}

// One row per changed day, written in the change's own transaction (HistoryStore). SEQ gives
// the order of writing; DTALTERACAO is milliseconds since 1970 UTC.
std::optional<StoreFailure> createHistory(Database& database) {
    const bool sqlite = database.backend() == Backend::Sqlite;
    const char* statements[] = {
        sqlite ? "CREATE TABLE HISTFERIOPER (SEQ INTEGER PRIMARY KEY, CDOPERADOR varchar(12) NOT "
                 "NULL, DTFERIOPER date NOT NULL, TPALTERACAO varchar(10) NOT NULL, DSANTERIOR "
                 "varchar(40), DSNOVA varchar(40), DTALTERACAO integer NOT NULL, CDOPERSESSAO "
                 "varchar(12))"
               : "CREATE TABLE HISTFERIOPER (SEQ bigserial PRIMARY KEY, CDOPERADOR varchar(12) NOT "
                 "NULL, DTFERIOPER date NOT NULL, TPALTERACAO varchar(10) NOT NULL, DSANTERIOR "
                 "varchar(40), DSNOVA varchar(40), DTALTERACAO bigint NOT NULL, CDOPERSESSAO "
                 "varchar(12))",
        "CREATE INDEX HISTFERIOPER_DIA ON HISTFERIOPER (CDOPERADOR, DTFERIOPER)",
        "CREATE INDEX HISTFERIOPER_MOMENTO ON HISTFERIOPER (DTALTERACAO)",
    };
    return executeAll(database, statements);
}

// Calendar subscriptions: a token per row, stored as its SHA-256 only; a revoked row is kept
// (REVOKED_AT set) so that the list shows it. The index on the history answers the feed's
// question "what changed last for this operator" from the index alone.
std::optional<StoreFailure> createFeedTokens(Database& database) {
    const bool sqlite = database.backend() == Backend::Sqlite;
    const char* statements[] = {
        sqlite ? "CREATE TABLE FEED_TOKENS (SEQ INTEGER PRIMARY KEY, CDOPERADOR varchar(12) NOT "
                 "NULL, TOKEN_HASH varchar(64) NOT NULL UNIQUE, CREATED_AT integer NOT NULL, "
                 "CREATED_BY varchar(12), REVOKED_AT integer)"
               : "CREATE TABLE FEED_TOKENS (SEQ bigserial PRIMARY KEY, CDOPERADOR varchar(12) NOT "
                 "NULL, TOKEN_HASH varchar(64) NOT NULL UNIQUE, CREATED_AT bigint NOT NULL, "
                 "CREATED_BY varchar(12), REVOKED_AT bigint)",
        "CREATE INDEX FEED_TOKENS_OPERADOR ON FEED_TOKENS (CDOPERADOR)",
        "CREATE INDEX HISTFERIOPER_VERSAO ON HISTFERIOPER (CDOPERADOR, SEQ, DTALTERACAO)",
    };
    return executeAll(database, statements);
}

struct Step {
    const char* what;  // for the log
    std::optional<StoreFailure> (*apply)(Database&);
};

// Step N brings version N-1 to N. Steps are never changed once released: a new change of the
// schema is a new step at the end.
const Step kSteps[] = {
    {"invalid UTF-8 in descriptions replaced", repairInvalidText},
    {"idempotency keys", createIdempotencyKeys},
    {"history of the days", createHistory},
    {"calendar subscription tokens", createFeedTokens},
};

}  // namespace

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
    if (postgres) database.execute(kUnlock);
    return failed;
}

std::optional<StoreFailure> Migrations::apply(Database& database) {
    if (std::optional<StoreFailure> failed = database.execute(
            "CREATE TABLE IF NOT EXISTS SCHEMA_VERSION (VERSION integer NOT NULL)")) {
        return failed;
    }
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
