/*
 * Makes the store of a run, either a file path in a temporary folder or a new PostgreSQL schema,
 * and expresses it as the URI that clients open. An empty m_schema marks a store with nothing to
 * drop, which leaves the SQLite file to QTemporaryDir. The schema is created and later dropped
 * through short-lived Qt connections that share one name.
 */
#include "BenchStore.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrlQuery>
#include <stdexcept>

namespace kov::bench {

namespace {

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

void run(QSqlDatabase& database, const QString& sql) {
    QSqlQuery query(database);
    if (!query.exec(sql)) fail(sql + ": " + query.lastError().text());
}

}  // namespace

std::unique_ptr<BenchStore> BenchStore::sqlite() {
    std::unique_ptr<BenchStore> store(new BenchStore(Backend::SQLite));
    if (!store->m_folder.isValid()) fail(QStringLiteral("no temporary folder"));
    // The prefix is seven characters long, which is what sqlitePath() cuts off with mid(7).
    store->m_serverUri = "sqlite:" + store->m_folder.filePath(QStringLiteral("kov13000.sqlite"));
    return store;
}

std::unique_ptr<BenchStore> BenchStore::postgres(const QString& baseUri) {
    std::unique_ptr<BenchStore> store(new BenchStore(Backend::PostgreSQL));
    store->m_baseUrl = QUrl(baseUri);
    if (!store->m_baseUrl.isValid() || !store->m_baseUrl.scheme().startsWith(u"postgres"))
        fail(QStringLiteral("KOV_TEST_PG_URI is not a postgresql:// URI"));
    // The process id keeps simultaneous runs on one machine apart; a schema left under the same
    // name is dropped before the new one is made.
    store->m_schema = QStringLiteral("kov_bench_%1").arg(QCoreApplication::applicationPid());
    {
        // The handle must leave this block before removeDatabase, because Qt complains about
        // removing a connection that is still in use.
        QSqlDatabase admin = store->connectPostgres(QStringLiteral("bench-admin"), false);
        run(admin, "DROP SCHEMA IF EXISTS " + store->m_schema + " CASCADE");
        run(admin, "CREATE SCHEMA " + store->m_schema);
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    QUrl server = store->m_baseUrl;
    QUrlQuery query(server);
    // The options parameter makes libpq set the search path on each connection opened with this
    // URI, so unqualified table names resolve to the run's schema.
    query.addQueryItem(
        QStringLiteral("options"),
        QString::fromLatin1(QUrl::toPercentEncoding("-c search_path=" + store->m_schema)));
    server.setQuery(query);
    store->m_serverUri = server.toString(QUrl::FullyEncoded);
    return store;
}

BenchStore::~BenchStore() {
    if (m_schema.isEmpty()) return;
    {
        QSqlDatabase admin = connectPostgres(QStringLiteral("bench-admin"), false);
        QSqlQuery(admin).exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
}

QString BenchStore::name() const {
    return m_backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QSqlDatabase BenchStore::connectPostgres(const QString& connectionName, bool inSchema) const {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    database.setHostName(m_baseUrl.host());
    database.setPort(m_baseUrl.port(5432));
    // The path starts with a slash, so "/kov" gives the database name "kov".
    database.setDatabaseName(m_baseUrl.path().mid(1));
    database.setUserName(m_baseUrl.userName());
    database.setPassword(m_baseUrl.password());
    if (!database.open()) fail("PostgreSQL: " + database.lastError().text());
    // Notices (a drop that cascades) would only clutter the report.
    run(database, QStringLiteral("SET client_min_messages TO WARNING"));
    if (inSchema) run(database, "SET search_path TO " + m_schema);
    return database;
}

}  // namespace kov::bench
