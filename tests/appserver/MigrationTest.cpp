// Schema versions: a file made by the server before versions opens, is migrated and keeps every
// row; its operator with bytes that are not UTF-8 loads; a newer schema is refused; servers
// started together on one PostgreSQL database migrate it once.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

// The version a migrated database must end at. A new migration changes this number and also the
// "(4)" written out in the refusal message checked below.
constexpr int kLatestVersion = 4;

// Keeps the log lines about migrations. The cut-off "migrat" matches both "schema migrated to
// version" and "schema migration 1:", so an empty result means that neither was logged.
QString migratedLines(const QString& log) {
    QStringList lines;
    for (const QString& line : log.split(u'\n'))
        if (line.contains("schema migrat")) lines.append(line);
    return lines.join(u'\n');
}

// A SQLite file of its own, opened with QtSql for checks.
QVariant sqliteValue(const QString& path, const QString& sql) {
    // Stays an invalid QVariant when the file does not open or the query gives no row; toInt()
    // then reads it as 0.
    QVariant value;
    {
        // The inner block destroys the query and the connection object before removeDatabase(),
        // which must not be called while either is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "migration-check");
        database.setDatabaseName(path);
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(sql) && query.next()) value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase("migration-check");
    return value;
}

// Gives each test its own copy of the old file, since the server migrates the file in place.
class LegacyFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath("legacy.sqlite");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOV_TEST_DATA_DIR "/legacy-v0.sqlite"), m_path));
        // QFile::copy() carries the permissions over, so a copy of a read-only file would be
        // read-only too and could not be migrated.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QStringList arguments() const { return {"--database", "sqlite:" + m_path}; }

    QTemporaryDir m_folder;
    QString m_path;
};

TEST_F(LegacyFileTest, IsMigratedOnceKeepsEveryRowAndLoadsTheOperatorWithInvalidText) {
    {
        TServerProcess server(arguments());
        ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
        RpcClient client(server.Port());
        const QJsonObject result = client.call(qualified("GetFeriOper"), {"000000000008"});
        EXPECT_EQ(result.value("status"), QJsonObject({{"ok", true}}));
        const QJsonArray rows = result.value("packet").toObject().value("rows").toArray();
        ASSERT_EQ(rows.size(), 2) << QJsonDocument(result).toJson().toStdString();
        // The readable start of the description is kept, and three U+FFFD stand where the bytes
        // were not UTF-8.
        EXPECT_EQ(rows.at(0).toArray().at(2).toString(),
                  QString::fromUtf8("fim\uFFFD\uFFFD\uFFFD"));
        const QString log = server.Log();
        EXPECT_TRUE(log.contains("schema migration 1: operator 000000000008: 1 description(s)"))
            << log.toStdString();
        EXPECT_TRUE(log.contains("schema migrated to version 3: history of the days"))
            << log.toStdString();
        EXPECT_TRUE(log.contains("schema migrated to version 4: calendar subscription tokens"))
            << log.toStdString();
        // The repair is logged by operator and number of descriptions; the text of a description
        // must not reach the log.
        EXPECT_FALSE(log.contains("fim")) << log.toStdString();
        int exitCode = -1;
        // The server is stopped before the file is opened directly, so the counts below are read
        // from a file it no longer uses.
        ASSERT_TRUE(server.Terminate(&exitCode));
    }
    EXPECT_EQ(sqliteValue(m_path, "SELECT COUNT(*) FROM FERIOPER").toInt(), 32);
    EXPECT_EQ(sqliteValue(m_path, "SELECT COUNT(*) FROM OPERADOR").toInt(), 6);
    EXPECT_EQ(sqliteValue(m_path, "SELECT VERSION FROM SCHEMA_VERSION").toInt(), kLatestVersion);
    EXPECT_EQ(sqliteValue(m_path, "PRAGMA integrity_check").toString(), "ok");
    // A second start on the migrated file must find nothing to do and log no migration.
    TServerProcess again(arguments());
    ASSERT_TRUE(again.Listening()) << again.Log().toStdString();
    EXPECT_EQ(migratedLines(again.Log()), QString());
}

// A database made at this start has nothing to repair, and its log says nothing of repairs.
TEST(NewDatabaseTest, IsMigratedWithoutARepairMessage) {
    QTemporaryDir folder;
    TServerProcess server({"--database", "sqlite:" + folder.filePath("new.sqlite"), "--demo-data"});
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    const QString log = server.Log();
    EXPECT_TRUE(log.contains("schema migrated to version 1")) << log.toStdString();
    EXPECT_TRUE(log.contains("schema migrated to version 3")) << log.toStdString();
    // "schema migration 1:" begins the line about a repaired operator, and differs from "schema
    // migrated to version 1", which a new database does log.
    for (const char* repair : {"replaced", "U+FFFD", "invalid", "schema migration 1:"})
        EXPECT_FALSE(log.contains(repair)) << repair << "\n" << log.toStdString();
}

// The first start only migrates the file, so that there is a SCHEMA_VERSION to raise to 99. The
// second server must then end by itself with exit code 1, which is why the test waits for its exit
// and not for it to listen.
TEST_F(LegacyFileTest, ASchemaNewerThanTheServerIsRefused) {
    {
        TServerProcess server(arguments());
        ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    }
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "newer");
        database.setDatabaseName(m_path);
        ASSERT_TRUE(database.open());
        QSqlQuery(database).exec("UPDATE SCHEMA_VERSION SET VERSION = 99");
    }
    QSqlDatabase::removeDatabase("newer");
    TServerProcess server(arguments());
    int exitCode = -1;
    ASSERT_TRUE(server.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(server.Log().contains("versão 99 do esquema, mais nova que a deste servidor (4)"))
        << server.Log().toStdString();
}

TEST(PostgresMigrationTest, ServersStartedTogetherMigrateOnce) {
    QString skipReason;
    std::unique_ptr<TestDatabase> database =
        TestDatabase::create(TestBackend::Postgres, &skipReason);
    if (!database) GTEST_SKIP() << skipReason.toStdString();
    std::vector<std::unique_ptr<QProcess>> servers;
    // All three are started before any is waited for, so that their migrations can overlap. Port 0
    // lets the system give each a free port.
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<QProcess>());
        servers.back()->setProcessChannelMode(QProcess::MergedChannels);
        servers.back()->start(QStringLiteral(KOV_APPSERVER_BIN),
                              {"--database", database->uri(), "--create-schema", "--port", "0"});
    }
    QString logs;
    for (const auto& server : servers) {
        QString log;
        // Reads until the server listens; the 15 seconds limit each wait for more output, not the
        // whole start.
        while (!log.contains("listening on") && server->waitForReadyRead(15000))
            log += QString::fromUtf8(server->readAll());
        EXPECT_TRUE(log.contains("listening on")) << log.toStdString();
        logs += log;
        server->terminate();
        server->waitForFinished(10000);
    }
    // Counted over the three logs together: one server logs the migration, and the other two must
    // find it done.
    EXPECT_EQ(logs.count("schema migrated to version 1"), 1) << logs.toStdString();
    EXPECT_EQ(logs.count("schema migrated to version 2"), 1) << logs.toStdString();
    EXPECT_EQ(database->value("SELECT VERSION FROM SCHEMA_VERSION").toInt(), kLatestVersion);
    // A single row shows that no server added a version row of its own.
    EXPECT_EQ(database->value("SELECT COUNT(*) FROM SCHEMA_VERSION").toInt(), 1);
}

}  // namespace
}  // namespace kov::appserver::test
