// One database connection, owned by the thread that opened it (QSqlDatabase is per thread).
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <map>
#include <optional>

#include "storage/DatabaseUri.h"
#include "storage/StoreFailure.h"

class QSqlQuery;

namespace kov::appserver {

class Database {
public:
    // `label` names the owner in log lines ("connection 3"); `connectionName` must be unique
    // among the connections alive at the same time.
    Database(const DatabaseUri& uri, const QString& connectionName, const QString& label);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection and applies the per-connection settings (for SQLite: WAL journal,
    // synchronous=FULL, so that a commit is on disk before it is reported).
    std::optional<StoreFailure> open();
    Backend backend() const { return m_backend; }

    // A forward-only query on this connection.
    QSqlQuery newQuery() const;
    // Runs one parameterised statement. On success `query` is left positioned before the first
    // row; on failure the error is logged (its native code only: driver texts can quote values)
    // and returned with a Portuguese message.
    std::optional<StoreFailure> execute(QSqlQuery& query, const QString& sql,
                                        const QVariantList& values);
    // Runs one parameterised statement on a query that is prepared the first time its text runs
    // on this connection and kept: later runs only bind and execute (on PostgreSQL, a PREPARE and
    // a DEALLOCATE per call would be two more round trips). On success the query is positioned
    // before its first row and stays valid until the same text runs again; the caller finishes
    // it once read, since an unfinished SQLite read keeps its snapshot open. Failures are
    // reported as execute() reports them; a text that does not prepare is not kept.
    StoreResult<QSqlQuery*> executePrepared(const QString& sql, const QVariantList& values);
    // Runs a statement that takes no values (table definitions, transaction control): those
    // cannot always be prepared (PostgreSQL prepares only plain queries).
    std::optional<StoreFailure> executeUnprepared(const QString& sql);
    // Runs the statements of a resource file, separated by lines that end with ';'.
    std::optional<StoreFailure> executeScript(const QString& resourcePath);

    // A write transaction. On SQLite it takes the write lock at once (BEGIN IMMEDIATE), so two
    // writers queue up instead of failing when the first one upgrades its read lock.
    std::optional<StoreFailure> begin();
    std::optional<StoreFailure> commit();
    void rollback();

private:
    StoreFailure failure(const class QSqlError& error, const QString& what) const;

    QString m_connectionName;
    QString m_label;
    Backend m_backend;
    QSqlDatabase m_database;
    std::map<QString, QSqlQuery> m_prepared;
};

}  // namespace kov::appserver
