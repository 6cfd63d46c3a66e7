// The statements the server runs with the same text on both backends, by name. A statement
// whose text differs, or that one backend only runs, has its text in each backend's dialect
// instead (storage/sqlite/SqliteStatements.h, storage/postgres/PostgresStatements.h). The stores
// pair each name's texts in a SqlStatement. Parameters are '?', bound in the order the
// statement names them.
#pragma once

namespace kov::appserver::portable {

inline constexpr char kCommit[] = "COMMIT";
inline constexpr char kRollback[] = "ROLLBACK";

// FERIOPER. CDOPERADOR, DTFERIOPER: whether the day is taken.
inline constexpr char kDayExists[] =
    "SELECT 1 FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = ?";
// CDOPERADOR, DTFERIOPER, DSFERIOPER; a day already there inserts nothing.
inline constexpr char kInsertDay[] =
    "INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?) ON CONFLICT "
    "(CDOPERADOR, DTFERIOPER) DO NOTHING";
// The new CDOPERADOR, DTFERIOPER, DSFERIOPER, then the old three, which must match the stored
// row (a stored NULL and the empty text the client holds for it compare equal).
inline constexpr char kModifyDay[] =
    "UPDATE FERIOPER SET CDOPERADOR = ?, DTFERIOPER = ?, DSFERIOPER = ? WHERE CDOPERADOR = ? AND "
    "DTFERIOPER = ? AND COALESCE(DSFERIOPER, '') = COALESCE(CAST(? AS varchar(40)), '')";
// CDOPERADOR, DTFERIOPER, DSFERIOPER of the stored row, matched as kModifyDay matches it.
inline constexpr char kDeleteDay[] =
    "DELETE FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = ? AND COALESCE(DSFERIOPER, '') = "
    "COALESCE(CAST(? AS varchar(40)), '')";

// HISTFERIOPER. CDOPERADOR, DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO (milliseconds
// since 1970 UTC), CDOPERSESSAO.
inline constexpr char kInsertHistory[] =
    "INSERT INTO HISTFERIOPER (CDOPERADOR, DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, "
    "DTALTERACAO, CDOPERSESSAO) VALUES (?, ?, ?, ?, ?, ?, ?)";
// The cut-off moment, CDOPERADOR.
inline constexpr char kPurgeHistoryOfOperator[] =
    "DELETE FROM HISTFERIOPER WHERE DTALTERACAO < ? AND CDOPERADOR = ?";
// The cut-off moment.
inline constexpr char kPurgeHistory[] = "DELETE FROM HISTFERIOPER WHERE DTALTERACAO < ?";

// CDOPERADOR twice: where the operator's history stands, read from the index HISTFERIOPER_VERSAO
// alone (a calendar feed's entity tag): the count of the operator's rows and of everybody's
// purges, the last SEQ and the last DTALTERACAO, 0 without rows.
inline constexpr char kHistoryVersion[] =
    "SELECT COUNT(*), COALESCE(MAX(SEQ), 0), COALESCE(MAX(DTALTERACAO), 0) FROM HISTFERIOPER "
    "WHERE CDOPERADOR IN (?, '')";

// FEED_TOKENS. CDOPERADOR, TOKEN_HASH (SHA-256, hex), CREATED_AT (milliseconds since 1970 UTC),
// CREATED_BY; the new row's SEQ comes back.
inline constexpr char kInsertFeedToken[] =
    "INSERT INTO FEED_TOKENS (CDOPERADOR, TOKEN_HASH, CREATED_AT, CREATED_BY) VALUES (?, ?, ?, ?) "
    "RETURNING SEQ";
// REVOKED_AT, CDOPERADOR: every live token of the operator.
inline constexpr char kRevokeFeedTokens[] =
    "UPDATE FEED_TOKENS SET REVOKED_AT = ? WHERE CDOPERADOR = ? AND REVOKED_AT IS NULL";
// REVOKED_AT, CDOPERADOR, SEQ: one live token of the operator.
inline constexpr char kRevokeFeedToken[] =
    "UPDATE FEED_TOKENS SET REVOKED_AT = ? WHERE CDOPERADOR = ? AND REVOKED_AT IS NULL AND SEQ = ?";
// CDOPERADOR.
inline constexpr char kFeedTokensOfOperator[] =
    "SELECT SEQ, CREATED_AT, CREATED_BY, REVOKED_AT FROM FEED_TOKENS WHERE CDOPERADOR = ? ORDER BY "
    "SEQ";
// TOKEN_HASH: the operator a live token opens.
inline constexpr char kFeedTokenOperator[] =
    "SELECT CDOPERADOR FROM FEED_TOKENS WHERE TOKEN_HASH = ? AND REVOKED_AT IS NULL";

// IDEMPOTENCY_KEYS. IDEMKEY, METHOD, PARAMS_HASH, RESULT, CREATED_AT (seconds since 1970).
inline constexpr char kInsertKey[] =
    "INSERT INTO IDEMPOTENCY_KEYS (IDEMKEY, METHOD, PARAMS_HASH, RESULT, CREATED_AT) VALUES (?, ?, "
    "?, ?, ?) ON CONFLICT (IDEMKEY) DO NOTHING";
// IDEMKEY.
inline constexpr char kRecordedKey[] =
    "SELECT METHOD, PARAMS_HASH, RESULT FROM IDEMPOTENCY_KEYS WHERE IDEMKEY = ?";
// The oldest CREATED_AT kept, the count of newest keys kept whatever their age.
inline constexpr char kPruneKeys[] =
    "DELETE FROM IDEMPOTENCY_KEYS WHERE CREATED_AT < ? AND SEQ <= (SELECT MAX(SEQ) FROM "
    "IDEMPOTENCY_KEYS) - ?";

// OPERADOR, for the demonstration rows: CDOPERADOR, NMOPERADOR, IDOPERATIVO.
inline constexpr char kInsertOperator[] =
    "INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, IDOPERATIVO) VALUES (?, ?, ?) ON CONFLICT "
    "(CDOPERADOR) DO NOTHING";
// Fail when the table is missing, read nothing otherwise.
inline constexpr char kProbeFeriOper[] = "SELECT CDOPERADOR FROM FERIOPER WHERE 1 = 0";
inline constexpr char kProbeOperador[] = "SELECT CDOPERADOR FROM OPERADOR WHERE 1 = 0";
// More rows than the demonstration has (100): a reading of that many tells whether any row is
// not the demonstration's.
inline constexpr char kSomeOperators[] =
    "SELECT CDOPERADOR, NMOPERADOR, IDOPERATIVO FROM OPERADOR LIMIT 100";
inline constexpr char kSomeDays[] =
    "SELECT CDOPERADOR, CAST(DTFERIOPER AS text), DSFERIOPER FROM FERIOPER LIMIT 100";

// The schema's version and its migrations (Migrations).
inline constexpr char kCreateSchemaVersion[] =
    "CREATE TABLE IF NOT EXISTS SCHEMA_VERSION (VERSION integer NOT NULL)";
inline constexpr char kSchemaVersion[] = "SELECT COALESCE(MAX(VERSION), 0) FROM SCHEMA_VERSION";
inline constexpr char kClearSchemaVersion[] = "DELETE FROM SCHEMA_VERSION";
// VERSION.
inline constexpr char kSetSchemaVersion[] = "INSERT INTO SCHEMA_VERSION (VERSION) VALUES (?)";
// Migration 1 reads every description and repairs each by DSFERIOPER, CDOPERADOR, DTFERIOPER.
inline constexpr char kDescriptions[] =
    "SELECT CDOPERADOR, CAST(DTFERIOPER AS text), DSFERIOPER FROM FERIOPER WHERE DSFERIOPER IS NOT "
    "NULL";
inline constexpr char kRepairDescription[] =
    "UPDATE FERIOPER SET DSFERIOPER = ? WHERE CDOPERADOR = ? AND DTFERIOPER = ?";
// Migration 3 indexes the history by day and by moment.
inline constexpr char kCreateHistoryDayIndex[] =
    "CREATE INDEX HISTFERIOPER_DIA ON HISTFERIOPER (CDOPERADOR, DTFERIOPER)";
inline constexpr char kCreateHistoryMomentIndex[] =
    "CREATE INDEX HISTFERIOPER_MOMENTO ON HISTFERIOPER (DTALTERACAO)";
// Migration 4: the calendar subscriptions' tokens, found by operator; the history indexed for
// kHistoryVersion.
inline constexpr char kCreateFeedTokenOperatorIndex[] =
    "CREATE INDEX FEED_TOKENS_OPERADOR ON FEED_TOKENS (CDOPERADOR)";
inline constexpr char kCreateHistoryVersionIndex[] =
    "CREATE INDEX HISTFERIOPER_VERSAO ON HISTFERIOPER (CDOPERADOR, SEQ, DTALTERACAO)";

}  // namespace kov::appserver::portable
