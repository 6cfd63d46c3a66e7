// A connection of our own beside the server's, straight through QtSql: it loads the table before
// the server starts, and measures the bare database limits with statements prepared once.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace kov::bench {

class BenchStore;

class DirectDatabase {
public:
    // The table must exist. Every method throws std::runtime_error on a database error.
    DirectDatabase(const BenchStore& store, const QString& connectionName);
    ~DirectDatabase();
    DirectDatabase(const DirectDatabase&) = delete;
    DirectDatabase& operator=(const DirectDatabase&) = delete;

    // operators x days rows, in one transaction: day after day, each day for every operator, so
    // that in insertion order one operator's days lie far apart (as days saved one at a time do).
    void populate(int operators, int days);
    // One row inserted and committed by a single statement (autocommit): the least a durable
    // write of one row costs.
    void commitOneRow(const QString& code, QDate day, const QString& description);
    // Reads every column of the operator's rows, in day order; returns how many there were.
    int selectDays(const QString& code);
    int countDays(const QString& code);

private:
    QSqlQuery prepared(const QString& sql);
    void exec(QSqlQuery& query);
    void transaction();
    void commit();

    QString m_connectionName;
    QSqlDatabase m_database;
    QSqlQuery m_insert;
    QSqlQuery m_select;
};

}  // namespace kov::bench
