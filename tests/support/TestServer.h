// The real application server for tests: a fresh SQLite database in a temporary folder (or the
// PostgreSQL database named by KOV_TEST_PG_URI), the schema created, a free loopback port. The
// process is a TServerProcess.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

#include "ServerProcess.h"

class TTestServer {
public:
    enum class Store { SQLite, PostgreSQL };
    // Starts the server; a failure to start is fatal for the test (throws std::runtime_error). On
    // PostgreSQL the database is a schema of its own in KOV_TEST_PG_URI, dropped at the end.
    explicit TTestServer(Store store = Store::SQLite, const QStringList& extraArgs = {});
    // Another server on the same database, for tests of several servers; `sharing` must outlive it.
    TTestServer(const TTestServer& sharing, const QStringList& extraArgs);
    ~TTestServer();
    TTestServer(const TTestServer&) = delete;
    TTestServer& operator=(const TTestServer&) = delete;

    // Whether a PostgreSQL database is there to test against.
    static bool PostgreSQLAvailable();

    int Port() const { return port_; }
    const QString& DatabaseUri() const { return databaseUri_; }
    // The SQLite file, empty for PostgreSQL.
    QString DatabasePath() const;
    QString TempPath(const QString& name) const { return dir_.filePath(name); }

    // A stop, then the server again on the same port and database (with these extra options only),
    // or on a new free port.
    void Restart(const QStringList& extraArgs = {});
    void StartOnNewPort(const QStringList& extraArgs = {});
    // Waits for a server that is to end by itself; true once it has.
    bool WaitForExit(int milliseconds = 20000);
    // The server program's --help text, to see which options this build has.
    static QString Help();

    // SIGTERM and wait; SIGKILL; SIGSTOP and SIGCONT.
    void Stop();
    void Kill();
    void Pause() { process_->Pause(); }
    void Resume() { process_->Resume(); }
    bool Running() const { return process_ && process_->Running(); }
    // What the server running now has logged since it started.
    QByteArray Log() { return process_ ? process_->Log().toUtf8() : QByteArray(); }

    // Direct SQL on the server's database, for fixtures, triggers and checks.
    void Exec(const QString& sql, const QVariantList& params = {});
    QList<QVariantList> Query(const QString& sql, const QVariantList& params = {});
    void AddOperator(const QString& code, const QString& name, bool active = true);
    void AddDay(const QString& code, const QDate& day, const QString& description);

private:
    QSqlDatabase Db();
    void Launch(int port, const QStringList& extraArgs);

    QTemporaryDir dir_;
    std::unique_ptr<TServerProcess> process_;
    QString databaseUri_;
    QString schema_;  // PostgreSQL: the schema this server's tables live in, owned here
    QString connectionName_;
    int port_ = 0;
};
