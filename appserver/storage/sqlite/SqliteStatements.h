// The statements whose text is SQLite's own, by name; storage/postgres/PostgresStatements.h has
// PostgreSQL's text under the same name, and storage/PortableStatements.h the statements both
// run as they are. Parameters are '?', bound in the order the statement names them. Days are
// 'YYYY-MM-DD' text and are read back as such (DayColumn::IsoText).
#pragma once

namespace kov::appserver::sqlite {

// BEGIN IMMEDIATE takes the write lock at once, so that a transaction never fails later for
// want of it.
inline constexpr char kBegin[] = "BEGIN IMMEDIATE";
// SQLite only: each change of a group commit runs in a savepoint of its own (SqliteWriteGroup).
inline constexpr char kSavepoint[] = "SAVEPOINT change";
inline constexpr char kRollbackToSavepoint[] = "ROLLBACK TO change";
inline constexpr char kReleaseSavepoint[] = "RELEASE change";

// FERIOPER. Every reading is of one operator (CDOPERADOR), so the code is not read back. A
// reading's last parameter is the most rows to read (ReadingBound.h).
inline constexpr char kDaysOfOperator[] =
    "SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? ORDER BY DTFERIOPER "
    "LIMIT ?";
// CDOPERADOR, DTFERIOPER.
inline constexpr char kDayOfOperator[] =
    "SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = ? ORDER BY "
    "DTFERIOPER LIMIT ?";
// CDOPERADOR, first and last day.
inline constexpr char kDaysInRange[] =
    "SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND "
    "? ORDER BY DTFERIOPER LIMIT ?";
// CDOPERADOR, first and last day; the removed days come back for their history rows.
inline constexpr char kRemoveRange[] =
    "DELETE FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND ? RETURNING "
    "DTFERIOPER, DSFERIOPER";

// HISTFERIOPER. CDOPERADOR, first and last day, CDOPERADOR again, the most rows: the changes of
// the operator's days in the range and the purges of its history or of everyone's, in the order
// they were written. Two branches, so that each finds its rows through the index on (CDOPERADOR,
// DTFERIOPER); SEQ is selected only to order the union.
inline constexpr char kHistoryOfDays[] =
    "SELECT CDOPERADOR, DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, CDOPERSESSAO, "
    "SEQ FROM HISTFERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER BETWEEN ? AND ? AND TPALTERACAO <> "
    "'expurgo' UNION ALL SELECT CDOPERADOR, DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, "
    "DTALTERACAO, CDOPERSESSAO, SEQ FROM HISTFERIOPER WHERE CDOPERADOR IN (?, '') AND TPALTERACAO "
    "= 'expurgo' ORDER BY 8 LIMIT ?";

// The schema's migrations (Migrations).
inline constexpr char kSchemaVersionTableExists[] =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'SCHEMA_VERSION'";
// Migration 2.
inline constexpr char kCreateIdempotencyKeys[] =
    "CREATE TABLE IDEMPOTENCY_KEYS (SEQ INTEGER PRIMARY KEY, IDEMKEY text NOT NULL UNIQUE, METHOD "
    "text NOT NULL, PARAMS_HASH text NOT NULL, RESULT text NOT NULL, CREATED_AT integer NOT NULL)";
// Migration 3: one row per changed day; SEQ gives the order of writing.
inline constexpr char kCreateHistory[] =
    "CREATE TABLE HISTFERIOPER (SEQ INTEGER PRIMARY KEY, CDOPERADOR varchar(12) NOT NULL, "
    "DTFERIOPER date NOT NULL, TPALTERACAO varchar(10) NOT NULL, DSANTERIOR varchar(40), DSNOVA "
    "varchar(40), DTALTERACAO integer NOT NULL, CDOPERSESSAO varchar(12))";
// Migration 4: a token per row, stored as its SHA-256 only; a revoked row stays, REVOKED_AT set.
inline constexpr char kCreateFeedTokens[] =
    "CREATE TABLE FEED_TOKENS (SEQ INTEGER PRIMARY KEY, CDOPERADOR varchar(12) NOT NULL, "
    "TOKEN_HASH varchar(64) NOT NULL UNIQUE, CREATED_AT integer NOT NULL, CREATED_BY varchar(12), "
    "REVOKED_AT integer)";

}  // namespace kov::appserver::sqlite
