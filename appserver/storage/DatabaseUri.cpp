// QSQLITE takes the file path and a busy timeout; QPSQL takes host, port, names and libpq options.
#include "storage/DatabaseUri.h"

#include <QDir>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace kov::appserver {

namespace {

constexpr char kSqlitePrefix[] = "sqlite:";
// How long a SQLite connection waits for another one's write lock before giving up.
constexpr char kSqliteOptions[] = "QSQLITE_BUSY_TIMEOUT=10000";

// libpq's conninfo quoting: single quotes around the value, backslash before ' and \.
QString quoteConnInfo(QString value) {
    value.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + value + u'\'';
}

}  // namespace

std::optional<DatabaseUri> DatabaseUri::parse(const QString& text, QString* error) {
    if (text.startsWith(QLatin1String(kSqlitePrefix))) {
        DatabaseUri uri;
        uri.m_backend = Backend::Sqlite;
        uri.m_database = text.mid(qsizetype(sizeof(kSqlitePrefix) - 1));
        if (!uri.m_database.isEmpty()) return uri;
        if (error) *error = QStringLiteral("Banco SQLite sem caminho: use sqlite:CAMINHO.");
        return std::nullopt;
    }
    if (text.startsWith(QLatin1String("postgresql://")) ||
        text.startsWith(QLatin1String("postgres://"))) {
        return parsePostgres(text, error);
    }
    if (error) {
        *error = QStringLiteral("Banco de dados inválido: use sqlite:CAMINHO ou postgresql://...");
    }
    return std::nullopt;
}

std::optional<DatabaseUri> DatabaseUri::parsePostgres(const QString& text, QString* error) {
    const QUrl url(text, QUrl::StrictMode);
    const QString name = url.path(QUrl::FullyDecoded).mid(1);
    if (!url.isValid() || name.isEmpty() || name.contains(u'/')) {
        if (error)
            *error = QStringLiteral("URI PostgreSQL inválida: informe postgresql://.../BANCO.");
        return std::nullopt;
    }
    DatabaseUri uri;
    uri.m_backend = Backend::Postgres;
    uri.m_database = name;
    uri.m_host = url.host(QUrl::FullyDecoded);
    uri.m_port = url.port(-1);
    uri.m_user = url.userName(QUrl::FullyDecoded);
    uri.m_password = url.password(QUrl::FullyDecoded);
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        uri.m_options.append({key, value});
    }
    return uri;
}

QString DatabaseUri::defaultText() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QLatin1String(kSqlitePrefix) + QDir(dataHome).filePath("kov13000/kov13000.sqlite");
}

QString DatabaseUri::driverName() const {
    return m_backend == Backend::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

QString DatabaseUri::displayText() const {
    if (m_backend == Backend::Sqlite) return QLatin1String(kSqlitePrefix) + m_database;
    QString text = QStringLiteral("postgresql://");
    if (!m_user.isEmpty()) text += m_user + u'@';
    text += m_host;
    if (m_port >= 0) text += u':' + QString::number(m_port);
    return text + u'/' + m_database;
}

void DatabaseUri::configure(QSqlDatabase& database) const {
    database.setDatabaseName(m_database);
    if (m_backend == Backend::Sqlite) {
        database.setConnectOptions(QLatin1String(kSqliteOptions));
        return;
    }
    if (!m_host.isEmpty()) database.setHostName(m_host);
    if (m_port >= 0) database.setPort(m_port);
    if (!m_user.isEmpty()) database.setUserName(m_user);
    if (!m_password.isEmpty()) database.setPassword(m_password);
    database.setConnectOptions(connectOptions());
}

// QPSQL joins its options with ';' and hands them to libpq after its own keywords.
QString DatabaseUri::connectOptions() const {
    QStringList parts;
    for (const auto& [key, value] : m_options) parts.append(key + u'=' + quoteConnInfo(value));
    return parts.join(u';');
}

}  // namespace kov::appserver
