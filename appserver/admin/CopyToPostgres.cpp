/*
 * Copies the rows of a SQLite database into PostgreSQL tables that must already exist, inside one
 * transaction on the target. run() opens both sides and gives them to Copier, whose copyAll()
 * lists the tables, copies and counts each, then moves the sequences forward and commits. A table
 * that fails rolls the target back. checkTarget() shares the connection step with run(), so a
 * caller can learn early that the target does not answer. Errors travel as optional texts, empty
 * on success.
 */
#include "admin/CopyToPostgres.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace kov::appserver {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so the deleters here need no check of
// their own.
struct SqliteCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
// sqlite3_close() refuses to close a connection that still has open statements, so a Statement
// must be destroyed before its connection. Here the statements are locals of Copier's methods,
// while run() owns the connection.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct PgCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
using PgConnection = std::unique_ptr<PGconn, PgCloser>;
using Result = std::unique_ptr<PGresult, ResultClearer>;

// The primary message only: PostgreSQL's detail line can quote a row's values.
QString pgFailure(const PGresult* result, const PGconn* connection) {
    // A failed connection has no result, and a result may lack this field; in both cases the
    // connection's own message is used.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(connection)).trimmed();
}

// Borrows both connections without owning them, so they must outlive it.
class Copier {
public:
    Copier(sqlite3* source, PGconn* target) : m_source(source), m_target(target) {}

    std::optional<QString> copyAll(QStringList* copied) {
        // SQLite's BEGIN is deferred: the first read fixes the state, and the table list and all
        // the rows then come from that same state even if another process is writing.
        if (auto failed = sqlite("BEGIN")) return failed;
        QStringList tables;
        if (auto failed = sourceTables(&tables)) return failed;
        if (auto failed = pg("BEGIN")) return failed;
        for (const QString& table : tables) {
            qint64 rows = 0;
            if (auto failed = copyTable(table, &rows)) {
                // The outcome of the rollback is ignored, since the failure already held in
                // `failed` is the one to tell.
                pg("ROLLBACK");
                return QStringLiteral("Tabela %1: %2").arg(table, *failed);
            }
            *copied << QStringLiteral("%1: %2 linhas").arg(table).arg(rows);
        }
        // Runs once all the tables are filled, so each maximum comes from the final rows, and
        // before COMMIT, so a failure here still discards the copied rows.
        for (const QString& table : tables) {
            if (auto failed = advanceSequences(table)) {
                pg("ROLLBACK");
                return QStringLiteral("Tabela %1: %2").arg(table, *failed);
            }
        }
        // The target commits first, as it holds the work; the source was only read, and its COMMIT
        // just ends the read transaction. On an early return, closing the connection ends it
        // instead.
        if (auto failed = pg("COMMIT")) return failed;
        return sqlite("COMMIT");
    }

private:
    std::optional<QString> sqlite(const char* sql) {
        if (sqlite3_exec(m_source, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return std::nullopt;
        return QString::fromUtf8(sqlite3_errmsg(m_source));
    }

    // For commands that return no rows: a SELECT would yield PGRES_TUPLES_OK and be taken for a
    // failure.
    std::optional<QString> pg(const char* sql) {
        const Result result(PQexec(m_target, sql));
        if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) return std::nullopt;
        return pgFailure(result.get(), m_target);
    }

    std::optional<QString> prepareSource(const QString& sql, Statement* statement) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(m_source, sql.toUtf8().constData(), -1, &raw, nullptr);
        // SQLite sets the handle to null when preparing fails, so the caller's Statement is then
        // empty.
        statement->reset(raw);
        if (rc == SQLITE_OK) return std::nullopt;
        return QString::fromUtf8(sqlite3_errmsg(m_source));
    }

    // The schema version is left out: the target records its own when the server's start-up
    // work makes its tables, and a copied row beside it would leave two versions.
    std::optional<QString> sourceTables(QStringList* tables) {
        Statement statement;
        if (auto failed = prepareSource(
                QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite\\_%' ESCAPE '\\' AND upper(name) <> "
                               "'SCHEMA_VERSION' ORDER BY name"),
                &statement))
            return failed;
        while (sqlite3_step(statement.get()) == SQLITE_ROW)
            *tables << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
        return std::nullopt;
    }

    // Quotes a name for SQLite and doubles the quotes inside it: a"b becomes "a""b".
    static QString sqliteName(const QString& name) {
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    }

    // PostgreSQL folds the schema's unquoted names to lower case; quoting keeps any name inert.
    QString pgName(const QString& name) const {
        // A table SEQ in SQLite is looked up as "seq" in PostgreSQL. The escaping needs the
        // connection, because it depends on the client encoding.
        const QByteArray lower = name.toLower().toUtf8();
        char* escaped = PQescapeIdentifier(m_target, lower.constData(), size_t(lower.size()));
        const QString text = QString::fromUtf8(escaped);
        // libpq allocated this text, so it must be released with libpq's own function, after the
        // copy into QString.
        PQfreemem(escaped);
        return text;
    }

    std::optional<QString> columnsOf(const QString& table, QStringList* columns) {
        Statement statement;
        if (auto failed = prepareSource(
                QStringLiteral("PRAGMA table_info(%1)").arg(sqliteName(table)), &statement))
            return failed;
        while (sqlite3_step(statement.get()) == SQLITE_ROW)
            *columns << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1)));
        return std::nullopt;
    }

    // One list of columns drives both statements: the first selected column feeds $1, the second
    // $2, and so on, so the three lists must keep the same order. Rows are read and inserted one
    // at a time, so a large table is not held in memory.
    std::optional<QString> copyTable(const QString& table, qint64* rows) {
        QStringList columns;
        if (auto failed = columnsOf(table, &columns)) return failed;
        QStringList sourceColumns, targetColumns, placeholders;
        for (const QString& column : columns) {
            sourceColumns << sqliteName(column);
            targetColumns << pgName(column);
            placeholders << QStringLiteral("$%1").arg(placeholders.size() + 1);
        }
        // A row whose key the target already holds is skipped and the target's version stays. That
        // allows for rows put there when the tables were made; compareCounts() then decides
        // whether the totals still agree.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                .arg(pgName(table), targetColumns.join(QLatin1Char(',')),
                     placeholders.join(QLatin1Char(',')));
        // The empty name is the unnamed statement, which the next table's PQprepare simply
        // replaces. With no parameter types given, the server infers them from the columns.
        const Result prepared(
            PQprepare(m_target, "", insert.toUtf8().constData(), int(columns.size()), nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            return pgFailure(prepared.get(), m_target);
        Statement select;
        if (auto failed =
                prepareSource(QStringLiteral("SELECT %1 FROM %2")
                                  .arg(sourceColumns.join(QLatin1Char(',')), sqliteName(table)),
                              &select))
            return failed;
        *rows = 0;
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            if (auto failed = insertRow(select.get(), int(columns.size()))) return failed;
            ++*rows;
        }
        return compareCounts(table, *rows);
    }

    // Every value travels as text and PostgreSQL converts it to the column's type; a value that
    // does not fit (bytes that are not UTF-8, a malformed date) fails the whole copy.
    std::optional<QString> insertRow(sqlite3_stmt* row, int columns) {
        // libpq reads a null pointer as SQL NULL, so NULL columns need no more than this initial
        // value.
        std::vector<const char*> values(size_t(columns), nullptr);
        for (int i = 0; i < columns; ++i) {
            // The type must be asked before the text is fetched, since fetching may convert the
            // value. The text pointers belong to SQLite and last until the next step of the
            // statement, so the row has to be sent before then.
            if (sqlite3_column_type(row, i) != SQLITE_NULL)
                values[size_t(i)] = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
        }
        const Result result(
            PQexecPrepared(m_target, "", columns, values.data(), nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) return std::nullopt;
        return pgFailure(result.get(), m_target);
    }

    // Counts within the open transaction, so the uncommitted inserts are seen. If the source has 5
    // rows and the target already held one with the same key, 4 are inserted and both counts are
    // 5. If that row had another key, the target would have 6 and the copy would fail.
    std::optional<QString> compareCounts(const QString& table, qint64 sourceRows) {
        const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(pgName(table));
        const Result result(PQexec(m_target, sql.toUtf8().constData()));
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
            return pgFailure(result.get(), m_target);
        // count(*) without grouping returns exactly one row, so the cell at 0, 0 exists. It
        // arrives as text.
        const qint64 targetRows = QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong();
        if (targetRows == sourceRows) return std::nullopt;
        return QStringLiteral("%1 linhas no SQLite, %2 no PostgreSQL; nada foi gravado.")
            .arg(sourceRows)
            .arg(targetRows);
    }

    // A copied SEQ leaves the sequence of its column where the target's set-up left it: the next
    // row a server writes would take a value the copy holds already. Each sequence that a column
    // of the table owns is set past the column's maximum, in the copy's transaction (a rollback
    // leaves a sequence where it was set, which only skips values).
    std::optional<QString> advanceSequences(const QString& table) {
        QStringList columns;
        if (auto failed = columnsOf(table, &columns)) return failed;
        for (const QString& column : columns) {
            std::optional<QByteArray> sequence;
            if (auto failed = sequenceOf(table, column, &sequence)) return failed;
            if (!sequence) continue;
            // The false makes setval() hand out this very value next: a maximum of 41 gives 42. An
            // empty table has a null maximum, which COALESCE turns into 0, so the next value is 1.
            // Table and column names cannot be parameters, so they are quoted into the text.
            const QString sql =
                QStringLiteral(
                    "SELECT setval($1::regclass, COALESCE(MAX(%1), 0) + 1, false) FROM %2")
                    .arg(pgName(column), pgName(table));
            const char* values[] = {sequence->constData()};
            const Result result(PQexecParams(m_target, sql.toUtf8().constData(), 1, nullptr, values,
                                             nullptr, nullptr, 0));
            if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
                return pgFailure(result.get(), m_target);
        }
        return std::nullopt;
    }

    // The sequence a serial or identity column owns; none for any other column.
    std::optional<QString> sequenceOf(const QString& table, const QString& column,
                                      std::optional<QByteArray>* sequence) {
        // The two arguments differ in form: pg_get_serial_sequence() parses the table as an
        // identifier, so it needs the quoted name, but takes the column literally, where quotes
        // would become part of the name.
        const QByteArray tableName = pgName(table).toUtf8();
        const QByteArray columnName = column.toLower().toUtf8();
        const char* values[] = {tableName.constData(), columnName.constData()};
        const Result result(PQexecParams(m_target, "SELECT pg_get_serial_sequence($1, $2)", 2,
                                         nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
            return pgFailure(result.get(), m_target);
        // A null answer means the column owns no sequence; the optional stays empty and the caller
        // moves on to the next column.
        if (!PQgetisnull(result.get(), 0, 0))
            *sequence = QByteArray(PQgetvalue(result.get(), 0, 0));
        return std::nullopt;
    }

    sqlite3* m_source;
    PGconn* m_target;
};

// The same server and credentials as `uri`, on its maintenance database "postgres".
PgConnection maintenanceConnection(const QString& uri) {
    PQconninfoOption* parsed = PQconninfoParse(uri.toUtf8().constData(), nullptr);
    std::vector<const char*> keys;
    std::vector<const char*> values;
    // The list ends at an entry with a null keyword, and the first test covers a URI that could
    // not be parsed, for which there is no list.
    for (PQconninfoOption* option = parsed; option && option->keyword; ++option) {
        // Options without a value are left to libpq's defaults, and the database name is dropped
        // because another one is added below.
        if (!option->val || qstrcmp(option->keyword, "dbname") == 0) continue;
        keys.push_back(option->keyword);
        values.push_back(option->val);
    }
    keys.push_back("dbname");
    values.push_back("postgres");
    // libpq reads both arrays up to the first null keyword.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PgConnection connection(PQconnectdbParams(keys.data(), values.data(), 0));
    // `values` points into the parsed options, so they may be freed only once the connection
    // attempt has returned.
    PQconninfoFree(parsed);
    return connection;
}

// Whether the server behind `uri` is reachable and has no database of that name; false when
// that cannot be told (the maintenance database refused us too).
bool databaseIsMissing(const QString& uri, const QByteArray& name) {
    const PgConnection maintenance = maintenanceConnection(uri);
    if (PQstatus(maintenance.get()) != CONNECTION_OK) return false;
    const char* values[] = {name.constData()};
    const Result result(PQexecParams(maintenance.get(),
                                     "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                                     values, nullptr, nullptr, 0));
    // Only a query that succeeded and found no row proves the database missing; a failed query
    // counts as not known.
    return PQresultStatus(result.get()) == PGRES_TUPLES_OK && PQntuples(result.get()) == 0;
}

// Connects to the target; why not, in Portuguese, when that fails.
std::optional<QString> connectTarget(const QString& postgresUri, PgConnection* target) {
    // The connection object exists after a failed attempt too, and it carries the error text and
    // the database name used below.
    target->reset(PQconnectdb(postgresUri.toUtf8().constData()));
    if (PQstatus(target->get()) == CONNECTION_OK) return std::nullopt;
    // Falls back to an empty text when libpq has no name, and an empty name skips the lookup,
    // leaving the general message.
    const QByteArray name(PQdb(target->get()) ? PQdb(target->get()) : "");
    if (!name.isEmpty() && databaseIsMissing(postgresUri, name))
        return QStringLiteral(
                   "O banco de dados %1 não existe no servidor PostgreSQL: crie-o (createdb %1, "
                   "com o dono que o servidor de aplicação usa) e repita a cópia.")
            .arg(QString::fromUtf8(name));
    return QStringLiteral("Não foi possível conectar ao PostgreSQL: %1")
        .arg(pgFailure(nullptr, target->get()));
}

}  // namespace

// Only the outcome matters here: the connection closes on return, and run() opens its own.
std::optional<QString> CopyToPostgres::checkTarget(const QString& postgresUri) {
    PgConnection target;
    return connectTarget(postgresUri, &target);
}

std::optional<QString> CopyToPostgres::run(const QString& sqlitePath, const QString& postgresUri,
                                           QStringList* copied) {
    if (!QFileInfo(sqlitePath).isFile())
        return QStringLiteral("O banco de dados %1 não existe.").arg(sqlitePath);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(sqlitePath).constData(), &raw,
                                   SQLITE_OPEN_READWRITE, nullptr);
    // Takes the handle before the code is checked, since a failed open can still return one that
    // must be closed.
    const SqliteConnection source(raw);
    if (rc != SQLITE_OK)
        return QStringLiteral("Não foi possível abrir %1: %2")
            .arg(sqlitePath, QString::fromUtf8(sqlite3_errstr(rc)));
    // Lets a read wait up to 10 seconds for a lock held by another process before it fails.
    sqlite3_busy_timeout(raw, 10000);
    PgConnection target;
    if (std::optional<QString> failed = connectTarget(postgresUri, &target)) return failed;
    return Copier(source.get(), target.get()).copyAll(copied);
}

}  // namespace kov::appserver
