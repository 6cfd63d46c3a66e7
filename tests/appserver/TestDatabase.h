// A fresh database for one test: a SQLite file in a temporary folder, or a schema of its own in
// the PostgreSQL database named by KOV_TEST_PG_URI.
#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "storage/Database.h"
#include "storage/DatabaseUri.h"

namespace kov::appserver::test {

enum class TestBackend { Sqlite, Postgres };

class TestDatabase {
public:
    // Null, with the reason in `skipReason`, when the backend is not available here.
    static std::unique_ptr<TestDatabase> create(TestBackend backend, QString* skipReason);
    ~TestDatabase();

    // The --database argument for the server.
    const QString& uri() const { return m_uri; }
    // Every row of FERIOPER as "code|YYYY-MM-DD|description" ("NULL" for none), in key order.
    QStringList rows();
    // Holds the database's write lock until releaseWriteLock(), so that a write of the server
    // waits inside its call.
    void holdWriteLock();
    void releaseWriteLock();
    // A trigger that makes the database refuse any insert of a day with this description.
    void installRejectTrigger(const QString& description);

private:
    TestDatabase() = default;
    void connect();
    void exec(const QString& sql);

    TestBackend m_backend = TestBackend::Sqlite;
    QTemporaryDir m_folder;
    QString m_uri;
    QString m_baseUri;  // PostgreSQL: the URI without the schema option
    QString m_schema;
    std::unique_ptr<Database> m_database;
};

}  // namespace kov::appserver::test
