/*
 * Keeps one named Qt SQL connection for the whole program, with the name to show for it. Open
 * closes the previous connection, has Configure register a new one from a file path or a
 * PostgreSQL address, and removes it again if opening fails. Database returns further handles to
 * that same connection, so callers must release theirs before Close or another Open.
 */
#include "GeneralDatabase.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

#include "core/Exceptions.h"

namespace dtmDBGeral {

namespace {

const QString kConnectionName = QStringLiteral("dtmDBGeral");
const QString kSqlitePrefix = QStringLiteral("sqlite:");

QString& OpenName() {
    static QString name;
    return name;
}

[[noreturn]] void Unreachable(const QString& name, const QString& reason) {
    throw EDatabaseError(
        QStringLiteral("Não foi possível abrir o banco de dados geral %1: %2").arg(name, reason));
}

// Leaves the password out, since the result goes into error messages and DisplayName.
QString PublicName(const QUrl& url) {
    return url.toString(QUrl::RemovePassword);
}

// Fills the connection from the address; returns the name to show for it.
QString Configure(QSqlDatabase& db, const QString& uri) {
    if (uri.startsWith(kSqlitePrefix)) {
        const QString path = uri.mid(kSqlitePrefix.size());
        // SQLite creates a missing file when it opens one, so a mistyped path would otherwise give
        // an empty database.
        if (!QFileInfo(path).isFile()) Unreachable(path, QStringLiteral("arquivo não encontrado."));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        db.setDatabaseName(path);
        return path;
    }
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        throw EDatabaseError(
            QStringLiteral("Endereço do banco de dados geral não reconhecido: %1")
                .arg(url.isValid() ? PublicName(url) : QStringLiteral("(inválido)")));
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConnectionName);
    db.setHostName(url.host());
    if (url.port() > 0) db.setPort(url.port());
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setPassword(url.password(QUrl::FullyDecoded));
    // The URL path starts with a slash: "/geral" becomes the database name "geral".
    db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    QStringList options;
    // Rewrites the query part in the form Qt expects: "a=1&b=2" becomes "a=1;b=2".
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        options << key + QLatin1Char('=') + value;
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return PublicName(url);
}

}  // namespace

void Open(const QString& uri) {
    Close();
    QString name;
    QString reason;
    {
        QSqlDatabase db;
        name = Configure(db, uri);
        if (db.open()) {
            OpenName() = name;
            return;
        }
        // The error text is copied out while the handle exists. The block then destroys the
        // handle, because removeDatabase expects no QSqlDatabase to be using the connection any
        // more.
        reason = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    Unreachable(name, reason);
}

void Close() {
    if (!QSqlDatabase::contains(kConnectionName)) return;
    {
        // Passing false fetches the handle without opening the connection, which Qt would
        // otherwise do by default.
        QSqlDatabase db = QSqlDatabase::database(kConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    OpenName().clear();
}

bool IsOpen() {
    return QSqlDatabase::contains(kConnectionName) &&
           QSqlDatabase::database(kConnectionName, false).isOpen();
}

QSqlDatabase Database() {
    if (!IsOpen()) throw EDatabaseError(QStringLiteral("O banco de dados geral não está aberto."));
    return QSqlDatabase::database(kConnectionName, false);
}

QString DisplayName() {
    return OpenName();
}

}  // namespace dtmDBGeral
