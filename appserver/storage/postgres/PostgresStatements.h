// The statements whose text is PostgreSQL's own, by name; storage/sqlite/SqliteStatements.h has
// SQLite's text under the same name, and storage/PortableStatements.h the statements both run as
// they are. Parameters are '?', bound in the order the statement names them; the connection
// numbers them $1, $2, ... when it prepares the statement. Days are dates, read back as day
// numbers that PostgreSQL computes (DayColumn::DayNumber); moments are milliseconds since 1970
// UTC.
#pragma once

namespace kov::appserver::postgres {

// The connection holds BEGIN back and sends it with the transaction's first statement.
inline constexpr char kBegin[] = "BEGIN";

// FERIOPER. Every reading is of one operator (CDOPERADOR), so the code is not read back; the day
// comes back as its number, days since 30 December 1899. A reading's last parameter is the most
// rows to read (ReadingBound.h).
inline constexpr char kDaysOfOperator[] =
    "SELECT DTFERIOPER - DATE '1899-12-30', DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? ORDER BY "
    "DTFERIOPER LIMIT ?";
// CDOPERADOR, DTFERIOPER.
inline constexpr char kDayOfOperator[] =
    "SELECT DTFERIOPER - DATE '1899-12-30', DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? AND "
    "DTFERIOPER = ? ORDER BY DTFERIOPER LIMIT ?";
// CDOPERADOR, first and last day.
inline constexpr char kDaysInRange[] =
    "SELECT DTFERIOPER - DATE '1899-12-30', DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? AND "
    "DTFERIOPER BETWEEN ? AND ? ORDER BY DTFERIOPER LIMIT ?";
// CDOPERADOR, first and last day; the removed days come back for their history rows.
inline constexpr char kRemoveRange[] =
    "DELETE FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND ? RETURNING "
    "DTFERIOPER - DATE '1899-12-30', DSFERIOPER";
// PostgreSQL only: a new day and its history row in one statement, atomic without a transaction, so
// that a log of one new day (the save on post) costs one round trip; a day already there inserts
// neither row. CDOPERADOR, DTFERIOPER, DSFERIOPER, then the history's TPALTERACAO, DTALTERACAO,
// CDOPERSESSAO.
inline constexpr char kInsertDayWithHistory[] =
    "WITH CHANGED AS (INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, CAST(? "
    "AS date), CAST(? AS varchar(40))) ON CONFLICT (CDOPERADOR, DTFERIOPER) DO NOTHING RETURNING "
    "CDOPERADOR, DTFERIOPER, DSFERIOPER) INSERT INTO HISTFERIOPER (CDOPERADOR, DTFERIOPER, "
    "TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, CDOPERSESSAO) SELECT CDOPERADOR, DTFERIOPER, "
    "CAST(? AS varchar(10)), NULL, DSFERIOPER, CAST(? AS bigint), CAST(? AS varchar(12)) FROM "
    "CHANGED";
// kInsertDayWithHistory under an idempotency key, in one statement, so that the client's save
// on post (which carries a key) costs one round trip; reads the count of days written (0 or 1).
// Nothing is written when the key is recorded already or the day is there; a key recorded by a
// concurrent save of another day makes the key's insert fail. Twelve values, in this order:
//   CDOPERADOR, DTFERIOPER, DSFERIOPER            the day
//   IDEMKEY                                       the key looked for
//   IDEMKEY, METHOD, PARAMS_HASH, RESULT, CREATED_AT  the key's row (CREATED_AT in seconds)
//   TPALTERACAO, DTALTERACAO, CDOPERSESSAO        the history row
inline constexpr char kInsertKeyedDayWithHistory[] =
    "WITH CHANGED AS (INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) SELECT CAST(? AS "
    "varchar(12)), CAST(? AS date), CAST(? AS varchar(40)) WHERE NOT EXISTS (SELECT 1 FROM "
    "IDEMPOTENCY_KEYS WHERE IDEMKEY = CAST(? AS varchar(64))) ON CONFLICT (CDOPERADOR, "
    "DTFERIOPER) DO NOTHING RETURNING CDOPERADOR, DTFERIOPER, DSFERIOPER), KEYED AS (INSERT INTO "
    "IDEMPOTENCY_KEYS (IDEMKEY, METHOD, PARAMS_HASH, RESULT, CREATED_AT) SELECT CAST(? AS "
    "varchar(64)), CAST(? AS varchar(40)), CAST(? AS varchar(64)), CAST(? AS text), CAST(? AS "
    "bigint) FROM CHANGED), HISTORY AS (INSERT INTO HISTFERIOPER (CDOPERADOR, DTFERIOPER, "
    "TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, CDOPERSESSAO) SELECT CDOPERADOR, DTFERIOPER, "
    "CAST(? AS varchar(10)), NULL, DSFERIOPER, CAST(? AS bigint), CAST(? AS varchar(12)) FROM "
    "CHANGED) SELECT COUNT(*) FROM CHANGED";

// A log of many changes goes to the server in one pipeline with its COMMIT (FeriOperStore), so
// each of its changes is one statement that fails when it cannot be applied: an existing day
// makes the insert fail as a duplicate key (SQLSTATE 23505); a modify or delete that matched no
// row divides by its count of rows, zero (22012).
// A new day and its history row: CDOPERADOR, DTFERIOPER, DSFERIOPER, then the history's
// TPALTERACAO, DTALTERACAO, CDOPERSESSAO.
inline constexpr char kInsertDayOrFail[] =
    "WITH CHANGED AS (INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, CAST(? "
    "AS date), CAST(? AS varchar(40))) RETURNING CDOPERADOR, DTFERIOPER, DSFERIOPER) INSERT INTO "
    "HISTFERIOPER (CDOPERADOR, DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, "
    "CDOPERSESSAO) SELECT CDOPERADOR, DTFERIOPER, CAST(? AS varchar(10)), NULL, DSFERIOPER, "
    "CAST(? AS bigint), CAST(? AS varchar(12)) FROM CHANGED";
// The new CDOPERADOR, DTFERIOPER, DSFERIOPER, then the old three, all of which must match (a
// stored NULL description matches an empty one).
inline constexpr char kModifyDayOrFail[] =
    "WITH CHANGED AS (UPDATE FERIOPER SET CDOPERADOR = ?, DTFERIOPER = CAST(? AS date), "
    "DSFERIOPER = CAST(? AS varchar(40)) WHERE CDOPERADOR = ? AND DTFERIOPER = CAST(? AS date) "
    "AND COALESCE(DSFERIOPER, '') = COALESCE(CAST(? AS varchar(40)), '') RETURNING 1) SELECT 1 / "
    "COUNT(*) FROM CHANGED";
// CDOPERADOR, DTFERIOPER, DSFERIOPER, which must match.
inline constexpr char kDeleteDayOrFail[] =
    "WITH CHANGED AS (DELETE FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = CAST(? AS date) "
    "AND COALESCE(DSFERIOPER, '') = COALESCE(CAST(? AS varchar(40)), '') RETURNING 1) SELECT 1 / "
    "COUNT(*) FROM CHANGED";
// CDOPERADOR, DTFERIOPER: fails (22012) when the operator has that day.
inline constexpr char kDayFreeOrFail[] =
    "SELECT 1 / (1 - COUNT(*)) FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = CAST(? AS "
    "date)";

// HISTFERIOPER. CDOPERADOR, first and last day, CDOPERADOR again, the most rows: the changes of
// the operator's days in the range and the purges of its history or of everyone's, in the order
// they were written. Two branches, so that each finds its rows through the index on (CDOPERADOR,
// DTFERIOPER); SEQ is selected only to order the union.
inline constexpr char kHistoryOfDays[] =
    "SELECT CDOPERADOR, DTFERIOPER - DATE '1899-12-30', TPALTERACAO, DSANTERIOR, DSNOVA, "
    "DTALTERACAO, CDOPERSESSAO, SEQ FROM HISTFERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN "
    "? AND ? AND TPALTERACAO <> 'expurgo' UNION ALL SELECT CDOPERADOR, DTFERIOPER - DATE "
    "'1899-12-30', TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, CDOPERSESSAO, SEQ FROM "
    "HISTFERIOPER WHERE CDOPERADOR IN (?, '') AND TPALTERACAO = 'expurgo' ORDER BY 8 LIMIT ?";

// The schema's migrations (Migrations), which servers starting at once on one database run one
// at a time under this advisory lock (PostgreSQL only). Its number is any constant that no other
// program on the database uses as its own.
inline constexpr char kLockMigrations[] = "SELECT pg_advisory_lock(731300013)";
inline constexpr char kUnlockMigrations[] = "SELECT pg_advisory_unlock(731300013)";
inline constexpr char kSchemaVersionTableExists[] =
    "SELECT 1 WHERE to_regclass('schema_version') IS NOT NULL";
// Migration 2.
inline constexpr char kCreateIdempotencyKeys[] =
    "CREATE TABLE IDEMPOTENCY_KEYS (SEQ bigserial PRIMARY KEY, IDEMKEY varchar(64) NOT NULL "
    "UNIQUE, METHOD varchar(40) NOT NULL, PARAMS_HASH varchar(64) NOT NULL, RESULT text NOT NULL, "
    "CREATED_AT bigint NOT NULL)";
// Migration 3: one row per changed day; SEQ gives the order of writing.
inline constexpr char kCreateHistory[] =
    "CREATE TABLE HISTFERIOPER (SEQ bigserial PRIMARY KEY, CDOPERADOR varchar(12) NOT NULL, "
    "DTFERIOPER date NOT NULL, TPALTERACAO varchar(10) NOT NULL, DSANTERIOR varchar(40), DSNOVA "
    "varchar(40), DTALTERACAO bigint NOT NULL, CDOPERSESSAO varchar(12))";
// Migration 4: a token per row, stored as its SHA-256 only; a revoked row stays, REVOKED_AT set.
inline constexpr char kCreateFeedTokens[] =
    "CREATE TABLE FEED_TOKENS (SEQ bigserial PRIMARY KEY, CDOPERADOR varchar(12) NOT NULL, "
    "TOKEN_HASH varchar(64) NOT NULL UNIQUE, CREATED_AT bigint NOT NULL, CREATED_BY varchar(12), "
    "REVOKED_AT bigint)";

}  // namespace kov::appserver::postgres
