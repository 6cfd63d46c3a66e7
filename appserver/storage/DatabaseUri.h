// Where the data lives: "sqlite:PATH" or a "postgresql://" URI in libpq's form.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kov::appserver {

enum class Backend { Sqlite, Postgres };

class DatabaseUri {
public:
    // "sqlite:PATH" (a relative path is taken from the working directory) or libpq's URI,
    // "postgresql://[user[:password]@][host][:port][,host[:port]...]/dbname[?keyword=value&...]"
    // ("postgres://" too); the query's keywords are libpq's connection options (sslmode,
    // options, target_session_attrs, host for a socket folder, ...). With several hosts libpq
    // tries them in turn at each connect, and target_session_attrs=read-write takes the one
    // that is the primary. Null, with a Portuguese reason in `error`, for anything else.
    static std::optional<DatabaseUri> parse(const QString& text, QString* error);
    // sqlite:<data folder>/kov13000.sqlite, the data folder being $XDG_DATA_HOME/kov13000 or
    // ~/.local/share/kov13000.
    static QString defaultText();

    Backend backend() const { return m_backend; }
    // Safe to log: never shows the password.
    QString displayText() const;
    const QString& sqlitePath() const { return m_database; }
    // A password written in the URI shows in the process list; libpq's password file
    // (~/.pgpass or PGPASSFILE) and PGPASSWORD keep it out of sight.
    bool hasPassword() const { return !m_password.isEmpty(); }
    // libpq's connection keywords and values, the URI's query keywords among them; a connect
    // that gets no answer gives up after 10 s unless connect_timeout says otherwise.
    QList<std::pair<QByteArray, QByteArray>> libpqKeywords() const;
    // How long a SQLite write waits for another process's lock before it fails.
    int lockWaitMilliseconds() const { return m_lockWaitMilliseconds; }
    void setLockWaitMilliseconds(int milliseconds) { m_lockWaitMilliseconds = milliseconds; }

private:
    static std::optional<DatabaseUri> parsePostgres(const QString& text, QString* error);

    Backend m_backend = Backend::Sqlite;
    QString m_database;  // file path for SQLite, database name for PostgreSQL
    QStringList m_hosts;
    QStringList m_ports;  // one for every host, or one for all
    QString m_user;
    QString m_password;
    QList<std::pair<QByteArray, QString>> m_options;
    int m_lockWaitMilliseconds = 10000;
};

}  // namespace kov::appserver
