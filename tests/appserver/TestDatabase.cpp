// Connections through the server's own Database class; tables are created by the server itself
// (--create-schema), so the tests check its schema too.
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QUrl>

namespace kov::appserver::test {

namespace {

int g_connections = 0;

QString nextConnectionName() {
    return QStringLiteral("test-%1").arg(++g_connections);
}

}  // namespace

std::unique_ptr<TestDatabase> TestDatabase::create(TestBackend backend, QString* skipReason) {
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
    database->m_baseUri = base;
    database->m_schema = QStringLiteral("kov_test_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->bounded(1u << 30));
    const std::optional<DatabaseUri> admin = DatabaseUri::parse(base, nullptr);
    if (!admin || admin->backend() != Backend::Postgres) {
        *skipReason = QStringLiteral("KOV_TEST_PG_URI is not a postgresql:// URI");
        return nullptr;
    }
    {
        Database connection(*admin, nextConnectionName(), QStringLiteral("test"));
        if (connection.open() ||
            connection.executeUnprepared("CREATE SCHEMA " + database->m_schema)) {
            *skipReason = QStringLiteral("cannot create a schema in KOV_TEST_PG_URI");
            return nullptr;
        }
    }
    const QString option =
        QString::fromLatin1(QUrl::toPercentEncoding("-c search_path=" + database->m_schema));
    database->m_uri = base + (base.contains(u'?') ? u'&' : u'?') + "options=" + option;
    return database;
}

TestDatabase::~TestDatabase() {
    m_database.reset();
    if (m_schema.isEmpty()) return;
    const std::optional<DatabaseUri> admin = DatabaseUri::parse(m_baseUri, nullptr);
    Database connection(*admin, nextConnectionName(), QStringLiteral("test"));
    if (!connection.open()) connection.executeUnprepared("DROP SCHEMA " + m_schema + " CASCADE");
}

QStringList TestDatabase::rows() {
    connect();
    QSqlQuery query = m_database->newQuery();
    const std::optional<StoreFailure> failed =
        m_database->execute(query,
                            QStringLiteral("SELECT CDOPERADOR, DTFERIOPER, DSFERIOPER FROM "
                                           "FERIOPER ORDER BY CDOPERADOR, DTFERIOPER"),
                            {});
    EXPECT_FALSE(failed) << (failed ? failed->message.toStdString() : "");
    QStringList rows;
    while (query.next()) {
        const QString description =
            query.value(2).isNull() ? QStringLiteral("NULL") : query.value(2).toString();
        rows.append(QStringList{query.value(0).toString(),
                                query.value(1).toDate().toString(Qt::ISODate), description}
                        .join(u'|'));
    }
    return rows;
}

void TestDatabase::holdWriteLock() {
    connect();
    const std::optional<StoreFailure> failed = m_database->begin();
    ASSERT_FALSE(failed) << failed->message.toStdString();
}

void TestDatabase::releaseWriteLock() {
    m_database->rollback();
}

void TestDatabase::installRejectTrigger(const QString& description) {
    connect();
    const QString literal = QString(description).replace(u'\'', QLatin1String("''"));
    if (m_backend == TestBackend::Sqlite) {
        exec(QStringLiteral(
                 "CREATE TRIGGER reject_day BEFORE INSERT ON FERIOPER WHEN NEW.DSFERIOPER = '%1' "
                 "BEGIN SELECT RAISE(ABORT, 'Dia recusado pelo gatilho de teste'); END")
                 .arg(literal));
        return;
    }
    exec(QStringLiteral(
             "CREATE FUNCTION reject_day() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "IF NEW.DSFERIOPER = '%1' THEN RAISE EXCEPTION 'Dia recusado pelo gatilho de teste'; "
             "END IF; RETURN NEW; END $$")
             .arg(literal));
    exec(
        QStringLiteral("CREATE TRIGGER reject_day BEFORE INSERT ON FERIOPER FOR EACH ROW EXECUTE "
                       "FUNCTION reject_day()"));
}

void TestDatabase::connect() {
    if (m_database) return;
    const std::optional<DatabaseUri> uri = DatabaseUri::parse(m_uri, nullptr);
    m_database = std::make_unique<Database>(*uri, nextConnectionName(), QStringLiteral("test"));
    const std::optional<StoreFailure> failed = m_database->open();
    ASSERT_FALSE(failed) << failed->message.toStdString();
}

void TestDatabase::exec(const QString& sql) {
    const std::optional<StoreFailure> failed = m_database->executeUnprepared(sql);
    ASSERT_FALSE(failed) << failed->message.toStdString();
}

}  // namespace kov::appserver::test
