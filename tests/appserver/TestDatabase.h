// A fresh database for one test: a SQLite file in a temporary folder, or a schema of its own in
// the PostgreSQL database named by KOV_TEST_PG_URI. The test reads and locks it through QtSql,
// a path of its own beside the server's.
#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace kov::appserver::test {

enum class TestBackend { Sqlite, Postgres };

class TestDatabase {
public:
    // Null, with the reason in `skipReason`, when the backend is not available here.
    static std::unique_ptr<TestDatabase> create(TestBackend backend, QString* skipReason);
    ~TestDatabase();

    // The --database argument for the server.
    const QString& uri() const { return m_uri; }
    TestBackend backend() const { return m_backend; }
    // SQLite: the file; empty on PostgreSQL.
    QString sqlitePath() const;
    // Every row of FERIOPER as "code|YYYY-MM-DD|description" ("NULL" for none), in key order.
    QStringList rows();
    // Holds the database's write lock until releaseWriteLock(), so that a write of the server
    // waits inside its call.
    void holdWriteLock();
    void releaseWriteLock();
    // A trigger that makes the database refuse any insert of a day with this description.
    void installRejectTrigger(const QString& description);
    // Runs a statement that takes no values and expects it to succeed.
    void exec(const QString& sql);
    // The single value of a query.
    QVariant value(const QString& sql);

private:
    TestDatabase() = default;
    void connect();

    TestBackend m_backend = TestBackend::Sqlite;
    QTemporaryDir m_folder;
    QString m_uri;
    QString m_baseUri;  // PostgreSQL: the URI without the schema option
    QString m_schema;
    QString m_connectionName;
    QSqlDatabase m_database;
};

}  // namespace kov::appserver::test
