// SQLite takes the file path; libpq takes host, port, names and the query's keywords.
#include "storage/DatabaseUri.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace kov::appserver {

namespace {

// Turns the configured database text into a backend plus its connection parts, and those parts
// back into text or libpq keywords. Parsing picks the backend by prefix and leaves unused fields
// at their defaults; an empty host or user, or a port of -1, means "not given", and both output
// methods skip such parts.
constexpr char kSqlitePrefix[] = "sqlite:";

}  // namespace

std::optional<DatabaseUri> DatabaseUri::parse(const QString& text, QString* error) {
    if (text.startsWith(QLatin1String(kSqlitePrefix))) {
        DatabaseUri uri;
        uri.m_backend = Backend::Sqlite;
        // sizeof counts the terminating NUL, hence the minus one: 7 characters are dropped, and
        // "sqlite:a.db" leaves "a.db".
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
    // The path keeps its leading slash, so "/kov" becomes "kov". Decoding comes first, so an
    // encoded slash (%2F) in the name is rejected below like a plain one.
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
    // Percent escapes are decoded, but QUrlQuery leaves "+" as it is: a space in an option must be
    // written %20.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        uri.m_options.append({key, value});
    }
    return uri;
}

QString DatabaseUri::defaultText() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QLatin1String(kSqlitePrefix) + QDir(dataHome).filePath("kov13000/kov13000.sqlite");
}

// Rebuilt from chosen fields rather than by masking the original text, so neither the password nor
// any query option appears.
QString DatabaseUri::displayText() const {
    if (m_backend == Backend::Sqlite) return QLatin1String(kSqlitePrefix) + m_database;
    QString text = QStringLiteral("postgresql://");
    if (!m_user.isEmpty()) text += m_user + u'@';
    text += m_host;
    if (m_port >= 0) text += u':' + QString::number(m_port);
    return text + u'/' + m_database;
}

QList<std::pair<QByteArray, QByteArray>> DatabaseUri::libpqKeywords() const {
    QList<std::pair<QByteArray, QByteArray>> keywords{{"dbname", m_database.toUtf8()}};
    if (!m_host.isEmpty()) keywords.append({"host", m_host.toUtf8()});
    if (m_port >= 0) keywords.append({"port", QByteArray::number(m_port)});
    if (!m_user.isEmpty()) keywords.append({"user", m_user.toUtf8()});
    if (!m_password.isEmpty()) keywords.append({"password", m_password.toUtf8()});
    bool timeoutGiven = false;
    // Query options follow the URI's own parts in their written order, repeats included; the flag
    // keeps the default timeout from being appended after a given one.
    for (const auto& [key, value] : m_options) {
        keywords.append({key.toUtf8(), value.toUtf8()});
        timeoutGiven = timeoutGiven || key == QLatin1String("connect_timeout");
    }
    if (!timeoutGiven) keywords.append({QByteArray("connect_timeout"), QByteArray("10")});
    return keywords;
}

}  // namespace kov::appserver
