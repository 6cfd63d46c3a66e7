// Where one run's data lives: a fresh SQLite file in a temporary folder, or a schema of its own in
// the PostgreSQL database of KOV_TEST_PG_URI (created here, dropped afterwards), so that the run
// never touches tables that tests or people use.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace kov::bench {

class BenchStore {
public:
    enum class Backend { SQLite, PostgreSQL };

    // Throws std::runtime_error when the store cannot be made.
    static std::unique_ptr<BenchStore> sqlite();
    static std::unique_ptr<BenchStore> postgres(const QString& baseUri);
    ~BenchStore();
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    Backend backend() const { return m_backend; }
    // "SQLite" or "PostgreSQL", for the report.
    QString name() const;
    // The --database argument of kov_appserver.
    const QString& serverUri() const { return m_serverUri; }

    // SQLite: the file. (For PostgreSQL the server's URI is also libpq's.)
    QString sqlitePath() const { return m_serverUri.mid(7); }

private:
    explicit BenchStore(Backend backend) : m_backend(backend) {}
    QSqlDatabase connectPostgres(const QString& connectionName, bool inSchema) const;

    Backend m_backend;
    QTemporaryDir m_folder;
    QUrl m_baseUrl;
    QString m_schema;
    QString m_serverUri;
};

}  // namespace kov::bench
