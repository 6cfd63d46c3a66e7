// Tables are created by the server itself (--create-schema), so the tests check its schema too.
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace kov::appserver::test {

namespace {

// Counts up for the whole process and is never reset, so no connection name comes twice;
// addDatabase would replace a connection whose name is in use.
int g_connections = 0;

QString nextConnectionName() {
    return QStringLiteral("test-%1").arg(++g_connections);
}

// A connection of its own, closed and removed when the scope ends.
class ScopedConnection {
public:
    // Only reserves the name; the connection stays invalid until the caller assigns one to
    // database().
    ScopedConnection() : m_name(nextConnectionName()) {}
    ~ScopedConnection() {
        // The handle must go first: removeDatabase expects that no QSqlDatabase still refers to
        // the connection.
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& database() { return m_database; }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    QSqlDatabase m_database;
};

// Runs one statement on a short-lived connection to the base database. False means that either the
// opening or the statement failed.
bool runAdmin(const QString& uri, const QString& sql) {
    ScopedConnection connection;
    connection.database() = QSqlDatabase::addDatabase("QPSQL", connection.name());
    const QUrl url(uri);
    // A reference, not a copy, and the query below is destroyed before `connection`, so nothing
    // holds the connection when it is removed.
    QSqlDatabase& database = connection.database();
    database.setHostName(url.host());
    // QUrl gives -1 when the URI names no port; the driver's default then stays.
    if (url.port() > 0) database.setPort(url.port());
    database.setUserName(url.userName());
    // The path keeps its leading slash: "/kov" names the database "kov".
    database.setDatabaseName(url.path().mid(1));
    if (!database.open()) return false;
    QSqlQuery query(database);
    return query.exec(sql);
}

}  // namespace

std::unique_ptr<TestDatabase> TestDatabase::create(TestBackend backend, QString* skipReason) {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<TestDatabase> database(new TestDatabase);
    database->m_backend = backend;
    if (backend == TestBackend::Sqlite) {
        database->m_uri =
            QStringLiteral("sqlite:") + database->m_folder.filePath("kov13000.sqlite");
        return database;
    }
    const QString base = qEnvironmentVariable("KOV_TEST_PG_URI");
    if (base.isEmpty()) {
        *skipReason = QStringLiteral("KOV_TEST_PG_URI is not set");
        return nullptr;
    }
    if (!base.startsWith(QLatin1String("postgresql://"))) {
        *skipReason = QStringLiteral("KOV_TEST_PG_URI is not a postgresql:// URI");
        return nullptr;
    }
    database->m_baseUri = base;
    // The process id and a random number keep parallel runs apart, and the name needs no quoting
    // in SQL.
    database->m_schema = QStringLiteral("kov_test_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->bounded(1u << 30));
    if (!runAdmin(base, "CREATE SCHEMA " + database->m_schema)) {
        *skipReason = QStringLiteral("cannot create a schema in KOV_TEST_PG_URI");
        return nullptr;
    }
    // Encoded so that the space and the equals sign stay inside one query value:
    // options=-c%20search_path%3Dkov_test_12_34.
    const QString option =
        QString::fromLatin1(QUrl::toPercentEncoding("-c search_path=" + database->m_schema));
    database->m_uri = base + (base.contains(u'?') ? u'&' : u'?') + "options=" + option;
    return database;
}

TestDatabase::~TestDatabase() {
    // The test's own connection closes before the schema is dropped: a transaction left open by
    // holdWriteLock() would make DROP SCHEMA wait for its lock.
    if (m_database.isValid()) {
        m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    if (!m_schema.isEmpty()) runAdmin(m_baseUri, "DROP SCHEMA " + m_schema + " CASCADE");
}

QString TestDatabase::sqlitePath() const {
    return m_backend == TestBackend::Sqlite ? m_folder.filePath("kov13000.sqlite") : QString();
}

QStringList TestDatabase::rows() {
    connect();
    QSqlQuery query(m_database);
    // The cast makes the day arrive as text on both backends instead of as a driver's date type.
    const bool ran = query.exec(QStringLiteral(
        "SELECT CDOPERADOR, CAST(DTFERIOPER AS text), DSFERIOPER FROM FERIOPER ORDER BY "
        "CDOPERADOR, DTFERIOPER"));
    EXPECT_TRUE(ran) << query.lastError().text().toStdString();
    QStringList rows;
    while (query.next()) {
        const QString description =
            query.value(2).isNull() ? QStringLiteral("NULL") : query.value(2).toString();
        rows.append(
            QStringList{query.value(0).toString(), query.value(1).toString(), description}.join(
                u'|'));
    }
    return rows;
}

void TestDatabase::holdWriteLock() {
    connect();
    // IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would take it only at the first
    // write. PostgreSQL needs the LOCK TABLE below, so FERIOPER must already exist there.
    exec(m_backend == TestBackend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                          : QStringLiteral("BEGIN"));
    if (m_backend == TestBackend::Postgres)
        exec(QStringLiteral("LOCK TABLE FERIOPER IN EXCLUSIVE MODE"));
}

void TestDatabase::releaseWriteLock() {
    // Ends the transaction, and with it the lock, on the connection that began it; nothing was
    // written.
    exec(QStringLiteral("ROLLBACK"));
}

void TestDatabase::installRejectTrigger(const QString& description) {
    connect();
    // CREATE TRIGGER takes no bound values, so the text goes in as a literal with its quotes
    // doubled.
    const QString literal = QString(description).replace(u'\'', QLatin1String("''"));
    if (m_backend == TestBackend::Sqlite) {
        exec(QStringLiteral(
                 "CREATE TRIGGER reject_day BEFORE INSERT ON FERIOPER WHEN NEW.DSFERIOPER = '%1' "
                 "BEGIN SELECT RAISE(ABORT, 'Dia recusado pelo gatilho de teste'); END")
                 .arg(literal));
        return;
    }
    // RETURN NEW lets the other inserts through; returning NULL would drop them silently.
    exec(QStringLiteral(
             "CREATE FUNCTION reject_day() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "IF NEW.DSFERIOPER = '%1' THEN RAISE EXCEPTION 'Dia recusado pelo gatilho de teste'; "
             "END IF; RETURN NEW; END $$")
             .arg(literal));
    exec(
        QStringLiteral("CREATE TRIGGER reject_day BEFORE INSERT ON FERIOPER FOR EACH ROW EXECUTE "
                       "FUNCTION reject_day()"));
}

QVariant TestDatabase::value(const QString& sql) {
    connect();
    QSqlQuery query(m_database);
    // A query without rows counts as a failure too, and gives an invalid QVariant.
    const bool ran = query.exec(sql) && query.next();
    EXPECT_TRUE(ran) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return ran ? query.value(0) : QVariant();
}

// Connects on first use, then keeps the one connection, which a held lock depends on.
void TestDatabase::connect() {
    if (m_database.isValid()) return;
    m_connectionName = nextConnectionName();
    if (m_backend == TestBackend::Sqlite) {
        m_database = QSqlDatabase::addDatabase("QSQLITE", m_connectionName);
        m_database.setDatabaseName(sqlitePath());
        // Waits up to ten seconds for a lock of the server instead of failing at once.
        m_database.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    } else {
        m_database = QSqlDatabase::addDatabase("QPSQL", m_connectionName);
        const QUrl url(m_baseUri);
        m_database.setHostName(url.host());
        if (url.port() > 0) m_database.setPort(url.port());
        m_database.setUserName(url.userName());
        m_database.setDatabaseName(url.path().mid(1));
        // Makes the unqualified FERIOPER mean the table in this test's schema.
        m_database.setConnectOptions("options='-c search_path=" + m_schema + "'");
    }
    ASSERT_TRUE(m_database.open()) << m_database.lastError().text().toStdString();
}

void TestDatabase::exec(const QString& sql) {
    connect();
    QSqlQuery query(m_database);
    ASSERT_TRUE(query.exec(sql)) << sql.toStdString() << ": "
                                 << query.lastError().text().toStdString();
}

}  // namespace kov::appserver::test
