// SQLite takes the file path; libpq takes hosts, ports, names and the query's keywords.
#include "storage/DatabaseUri.h"

#include <libpq-fe.h>

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <memory>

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

// libpq's own parser reads the URI, so that every form libpq takes (a list of hosts, IPv6
// addresses in brackets, percent-encoded parts, its query keywords) means here what it means to
// libpq, and a keyword libpq does not know is refused at start rather than at the first connect.
std::optional<DatabaseUri> DatabaseUri::parsePostgres(const QString& text, QString* error) {
    char* reason = nullptr;
    const std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> parsed(
        PQconninfoParse(text.toUtf8().constData(), &reason), PQconninfoFree);
    const QString why = QString::fromUtf8(reason ? reason : "").trimmed();
    PQfreemem(reason);
    DatabaseUri uri;
    uri.m_backend = Backend::Postgres;
    for (const PQconninfoOption* option = parsed.get(); option && option->keyword; ++option) {
        if (!option->val) continue;
        const QByteArray keyword(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        if (keyword == "dbname")
            uri.m_database = value;
        else if (keyword == "host")
            uri.m_hosts = value.split(u',');
        else if (keyword == "port")
            uri.m_ports = value.split(u',');
        else if (keyword == "user")
            uri.m_user = value;
        else if (keyword == "password")
            uri.m_password = value;
        else
            uri.m_options.append({keyword, value});
    }
    if (parsed && !uri.m_database.isEmpty() && !uri.m_database.contains(u'/')) return uri;
    if (error) {
        *error = QStringLiteral(
            "URI PostgreSQL inválida: informe "
            "postgresql://[usuário@]máquina[:porta][,máquina[:porta]...]/BANCO[?opção=valor...]");
        *error += why.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (libpq: %1).").arg(why);
    }
    return std::nullopt;
}

QString DatabaseUri::defaultText() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QLatin1String(kSqlitePrefix) + QDir(dataHome).filePath("kov13000/kov13000.sqlite");
}

// Each host with its own port, or with the one port given for all of them.
QString DatabaseUri::displayText() const {
    if (m_backend == Backend::Sqlite) return QLatin1String(kSqlitePrefix) + m_database;
    QStringList hosts;
    for (qsizetype i = 0; i < m_hosts.size(); ++i) {
        QString host = m_hosts.at(i).contains(u':') ? u'[' + m_hosts.at(i) + u']' : m_hosts.at(i);
        const QString port = m_ports.size() == 1 ? m_ports.front() : m_ports.value(i);
        if (!port.isEmpty()) host += u':' + port;
        hosts << host;
    }
    if (hosts.isEmpty() && m_ports.size() == 1) hosts << u':' + m_ports.front();
    QString text = QStringLiteral("postgresql://");
    if (!m_user.isEmpty()) text += m_user + u'@';
    return text + hosts.join(u',') + u'/' + m_database;
}

QList<std::pair<QByteArray, QByteArray>> DatabaseUri::libpqKeywords() const {
    QList<std::pair<QByteArray, QByteArray>> keywords{{"dbname", m_database.toUtf8()}};
    if (!m_hosts.isEmpty()) keywords.append({"host", m_hosts.join(u',').toUtf8()});
    if (!m_ports.isEmpty()) keywords.append({"port", m_ports.join(u',').toUtf8()});
    if (!m_user.isEmpty()) keywords.append({"user", m_user.toUtf8()});
    if (!m_password.isEmpty()) keywords.append({"password", m_password.toUtf8()});
    bool timeoutGiven = false;
    for (const auto& [key, value] : m_options) {
        keywords.append({key, value.toUtf8()});
        timeoutGiven = timeoutGiven || key == "connect_timeout";
    }
    if (!timeoutGiven) keywords.append({QByteArray("connect_timeout"), QByteArray("10")});
    return keywords;
}

}  // namespace kov::appserver
