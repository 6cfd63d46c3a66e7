// A connection of our own beside the server's, straight through the databases' C libraries
// (sqlite3, libpq): it loads the table before the server starts, and measures the bare database
// limits with statements prepared once, as the least any program on the same database pays.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace kov::bench {

class BenchStore;

class DirectDatabase {
public:
    // The table must exist. Every method throws std::runtime_error on a database error.
    // Connections of different threads may work at once; one connection, one thread.
    explicit DirectDatabase(const BenchStore& store);
    ~DirectDatabase();
    DirectDatabase(const DirectDatabase&) = delete;
    DirectDatabase& operator=(const DirectDatabase&) = delete;

    // operators x days rows, in one transaction: day after day, each day for every operator, so
    // that in insertion order one operator's days lie far apart (as days saved one at a time do).
    void populate(int operators, int days);
    // One row inserted and committed by a single statement (autocommit): the least a durable
    // write of one row costs.
    void commitOneRow(const QString& code, QDate day, const QString& description);
    // The same day and its history row, committed together as the server commits a save (on
    // PostgreSQL by one statement, on SQLite by a transaction of two inserts).
    void commitDayWithHistory(const QString& code, QDate day, const QString& description);
    // Reads every column of the operator's rows, in day order; returns how many there were.
    int selectDays(const QString& code);
    int countDays(const QString& code);

private:
    void execute(const char* sql);
    sqlite3_stmt* prepareSqlite(const char* sql);
    void preparePostgres(const char* name, const char* sql, int parameters);
    // Runs a statement prepared under `name` (PostgreSQL) or `statement` (SQLite) with text
    // values; returns the rows, each value touched once.
    int run(sqlite3_stmt* statement, const char* name, const QByteArray* values, int count,
            bool readRows);

    sqlite3* m_sqlite = nullptr;
    pg_conn* m_postgres = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_count = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_insertHistory = nullptr;
    sqlite3_stmt* m_commit = nullptr;
};

}  // namespace kov::bench
