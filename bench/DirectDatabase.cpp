// SQLite opened as the server opens its file (storage/sqlite/SqliteFile.h); PostgreSQL with the
// default synchronous commit, text results as a plain client reads them.
#include "DirectDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDateTime>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchStore.h"
#include "GeneratedDays.h"
#include "storage/sqlite/SqliteFile.h"

namespace kov::bench {

namespace {

// In the statements that both databases run, parameters must first appear in ascending order.
// PostgreSQL goes by the number in $1, while SQLite takes it as a name and numbers the names by
// first appearance; run binds by position for both.
const char kInsert[] =
    "INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES ($1, $2, $3)";
const char kSelect[] =
    "SELECT CDOPERADOR, DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = $1 "
    "ORDER BY DTFERIOPER";
// Used on SQLite only, inside the explicit transaction of commitDayWithHistory.
const char kInsertHistory[] =
    "INSERT INTO HISTFERIOPER (CDOPERADOR, DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, "
    "DTALTERACAO, CDOPERSESSAO) VALUES ($1, $2, 'inclusão', NULL, $3, $4, NULL)";
// The PostgreSQL counterpart: a single statement writes both rows, the history row being built
// from what the first insert returns, so both commit together in one round trip.
const char kInsertWithHistory[] =
    "WITH CHANGED AS (INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES ($1, "
    "CAST($2 AS date), $3) RETURNING CDOPERADOR, DTFERIOPER, DSFERIOPER) INSERT INTO HISTFERIOPER "
    "(CDOPERADOR, DTFERIOPER, TPALTERACAO, DSANTERIOR, DSNOVA, DTALTERACAO, CDOPERSESSAO) SELECT "
    "CDOPERADOR, DTFERIOPER, 'inclusão', NULL, DSFERIOPER, CAST($4 AS bigint), NULL FROM CHANGED";
const char kCount[] = "SELECT COUNT(*) FROM FERIOPER WHERE CDOPERADOR = $1";

// The server's default wait for another process's write lock.
constexpr int kLockWaitMilliseconds = 10000;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("direct database: " + what);
}

// One statement inserting `rows` rows, so that a bulk load binds many rows per execution.
std::string multiRowInsert(int rows) {
    std::string sql = "INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES ";
    for (int i = 0; i < rows; ++i) {
        if (i > 0) sql += ", ";
        // Three parameters per row, numbered from 1: the second row (i = 1) gets ($4, $5, $6).
        sql += "($" + std::to_string(3 * i + 1) + ", $" + std::to_string(3 * i + 2) + ", $" +
               std::to_string(3 * i + 3) + ")";
    }
    return sql;
}

QByteArray isoDay(QDate day) {
    // As ISO text, four-digit years sort in date order even when compared as strings, and
    // PostgreSQL reads the form whatever its date style.
    return day.toString(Qt::ISODate).toLatin1();
}

}  // namespace

// Statements are prepared once here, so that later calls pay for execution and not for parsing.
// From here on a non-null m_sqlite is what tells the other methods which database they are on.
DirectDatabase::DirectDatabase(const BenchStore& store) {
    if (store.backend() == BenchStore::Backend::SQLite) {
        if (appserver::SqliteFile::open(store.sqlitePath().toUtf8(), kLockWaitMilliseconds,
                                        &m_sqlite) != SQLITE_OK)
            fail(sqlite3_errmsg(m_sqlite));
        m_insert = prepareSqlite(kInsert);
        m_select = prepareSqlite(kSelect);
        m_count = prepareSqlite(kCount);
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not at the first insert.
        m_begin = prepareSqlite("BEGIN IMMEDIATE");
        m_insertHistory = prepareSqlite(kInsertHistory);
        m_commit = prepareSqlite("COMMIT");
        return;
    }
    m_postgres = PQconnectdb(store.serverUri().toUtf8().constData());
    if (PQstatus(m_postgres) != CONNECTION_OK) fail(PQerrorMessage(m_postgres));
    preparePostgres("insert", kInsert, 3);
    preparePostgres("select", kSelect, 1);
    preparePostgres("count", kCount, 1);
    preparePostgres("insertWithHistory", kInsertWithHistory, 4);
}

DirectDatabase::~DirectDatabase() {
    // Statements are finalized before their connection is closed; finalizing a null pointer does
    // nothing.
    for (sqlite3_stmt* statement :
         {m_insert, m_select, m_count, m_begin, m_insertHistory, m_commit})
        sqlite3_finalize(statement);
    if (m_sqlite) sqlite3_close_v2(m_sqlite);
    if (m_postgres) PQfinish(m_postgres);
}

// For statements that return no rows: on PostgreSQL a query's result has another status and would
// count as a failure here.
void DirectDatabase::execute(const char* sql) {
    if (m_sqlite) {
        if (sqlite3_exec(m_sqlite, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(m_sqlite));
        return;
    }
    PGresult* result = PQexec(m_postgres, sql);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    // The message belongs to the connection, not to the result, so it is still readable after
    // PQclear.
    if (!ok) fail(PQerrorMessage(m_postgres));
}

sqlite3_stmt* DirectDatabase::prepareSqlite(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused many times. The
    // caller owns it and must finalize it.
    if (sqlite3_prepare_v3(m_sqlite, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        fail(sqlite3_errmsg(m_sqlite));
    return statement;
}

void DirectDatabase::preparePostgres(const char* name, const char* sql, int parameters) {
    // No parameter types are given, so the server infers them from the statement.
    PGresult* result = PQprepare(m_postgres, name, sql, parameters, nullptr);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!ok) fail(PQerrorMessage(m_postgres));
}

// SQLite uses `statement` and PostgreSQL `name`; the other one is ignored. With readRows it reads
// every column as a client would and returns the number of rows whose first column is not null.
// Without it, the first column of a returned row comes back as a number, or 0 when there is no
// row, as after an insert.
int DirectDatabase::run(sqlite3_stmt* statement, const char* name, const QByteArray* values,
                        int count, bool readRows) {
    int rows = 0;
    if (m_sqlite) {
        // SQLITE_STATIC means SQLite keeps the pointers without copying, so the values must live
        // until the stepping ends. Bindings survive a reset, which is why every parameter is bound
        // again on each call.
        for (int i = 0; i < count; ++i)
            sqlite3_bind_text(statement, i + 1, values[i].constData(), int(values[i].size()),
                              SQLITE_STATIC);
        int code;
        const int columns = sqlite3_column_count(statement);
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int c = 0; c < columns && readRows; ++c) {
                rows += sqlite3_column_text(statement, c) != nullptr && c == 0;
                sqlite3_column_bytes(statement, c);
            }
            if (!readRows) rows = sqlite3_column_int(statement, 0);
        }
        // Reset comes before the check, so that a failed statement is also released and can run
        // again; the connection still reports the step's error afterwards.
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) fail(sqlite3_errmsg(m_sqlite));
        return rows;
    }
    std::vector<const char*> texts;
    // No lengths are passed, so the server reads each text up to its terminating zero, which
    // QByteArray provides.
    for (int i = 0; i < count; ++i) texts.push_back(values[i].constData());
    PGresult* result = PQexecPrepared(m_postgres, name, count, texts.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // An insert ends with the first status, a query with the second, even when it finds no rows.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PQclear(result);
        fail(PQerrorMessage(m_postgres));
    }
    const int tuples = PQntuples(result);
    const int columns = PQnfields(result);
    for (int row = 0; row < tuples && readRows; ++row) {
        for (int c = 0; c < columns; ++c) {
            rows += c == 0 && !PQgetisnull(result, row, c);
            PQgetvalue(result, row, c);
            PQgetlength(result, row, c);
        }
    }
    if (!readRows && tuples > 0) rows = std::atoi(PQgetvalue(result, 0, 0));
    PQclear(result);
    return rows;
}

// Runs one statement per day, holding that day's row for every operator: 100 operators and 3000
// days make 3000 executions of 300 values each. On PostgreSQL the name "populate" stays taken for
// the connection's life, so a connection can load only once.
void DirectDatabase::populate(int operators, int days) {
    const std::string sql = multiRowInsert(operators);
    sqlite3_stmt* insert = nullptr;
    if (m_sqlite)
        insert = prepareSqlite(sql.c_str());
    else
        preparePostgres("populate", sql.c_str(), 3 * operators);
    // One transaction around the whole load, so the disk waits for one commit instead of one per
    // day.
    execute("BEGIN");
    std::vector<QByteArray> values(size_t(3 * operators));
    for (int d = 0; d < days; ++d) {
        const QByteArray date = isoDay(GeneratedDays::day(d));
        const QByteArray description = GeneratedDays::description(d).toUtf8();
        for (int op = 0; op < operators; ++op) {
            // Operator numbers start at 1, not 0.
            values[size_t(3 * op)] = GeneratedDays::operatorCode(op + 1).toUtf8();
            values[size_t(3 * op + 1)] = date;
            values[size_t(3 * op + 2)] = description;
        }
        run(insert, "populate", values.data(), 3 * operators, false);
    }
    execute("COMMIT");
    if (insert) sqlite3_finalize(insert);
}

void DirectDatabase::commitOneRow(const QString& code, QDate day, const QString& description) {
    const QByteArray values[] = {code.toUtf8(), isoDay(day), description.toUtf8()};
    // With no transaction open, the insert commits by itself, so its time includes the commit.
    run(m_insert, "insert", values, 3, false);
}

void DirectDatabase::commitDayWithHistory(const QString& code, QDate day,
                                          const QString& description) {
    // The order serves both inserts: the day's row takes the first three values, the history row
    // all four, the last being milliseconds since 1970.
    const QByteArray values[] = {code.toUtf8(), isoDay(day), description.toUtf8(),
                                 QByteArray::number(QDateTime::currentMSecsSinceEpoch())};
    if (!m_sqlite) {
        run(nullptr, "insertWithHistory", values, 4, false);
        return;
    }
    // SQLite needs four steps for what PostgreSQL does in one statement. Both inserts share the
    // transaction, so there is a single commit to wait for.
    run(m_begin, nullptr, nullptr, 0, false);
    run(m_insert, nullptr, values, 3, false);
    run(m_insertHistory, nullptr, values, 4, false);
    run(m_commit, nullptr, nullptr, 0, false);
}

int DirectDatabase::selectDays(const QString& code) {
    const QByteArray values[] = {code.toUtf8()};
    // Counts the rows by reading them all, unlike countDays, which takes the number that the
    // database computed.
    return run(m_select, "select", values, 1, true);
}

int DirectDatabase::countDays(const QString& code) {
    const QByteArray values[] = {code.toUtf8()};
    return run(m_count, "count", values, 1, false);
}

}  // namespace kov::bench
