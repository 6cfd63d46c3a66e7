// Faults of the database under a running server: PostgreSQL restarted or down under open
// connections, a SQLite file locked by another process, and the SQLite file's mode.
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>
#include <memory>
#include <vector>

#include "OwnCluster.h"
#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

std::string text(const QJsonObject& value) {
    return QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString();
}

QString statusMessage(const QJsonObject& result) {
    return result.value("status").toObject().value("message").toString();
}

bool ok(const QJsonObject& result) {
    return result.value("status").toObject().value("ok").toBool();
}

// Asks psql until `query` answers "t", for at most ten seconds: under load a session takes its
// time to reach the state a test waits for.
bool becomesTrue(const QString& uri, const QString& query) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (OwnCluster::query(uri, query).value_or(QByteArray()).trimmed() == "t") return true;
        QThread::msleep(50);
    }
    return false;
}

QJsonObject fetch(RpcClient& client) {
    return client.call(qualified("GetFeriOper"), {kOperator1});
}

// One cluster for the suite: making one takes seconds. Its tests write nothing that stays.
class PostgresFaultTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!qEnvironmentVariableIsEmpty("KOV_TEST_PG_URI")) s_cluster = new OwnCluster;
    }
    static void TearDownTestSuite() {
        delete s_cluster;
        s_cluster = nullptr;
    }
    void SetUp() override {
        if (!s_cluster) GTEST_SKIP() << "no PostgreSQL here";
        ASSERT_FALSE(s_cluster->uri().isEmpty());
    }
    OwnCluster& cluster() { return *s_cluster; }

private:
    static OwnCluster* s_cluster;
};

OwnCluster* PostgresFaultTest::s_cluster = nullptr;

TEST_F(PostgresFaultTest, RestartedOrDownDatabaseIsTakenBackAndDownAnswersUnavailable) {
    TServerProcess server({"--database", cluster().uri(), "--create-schema"});
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    RpcClient open(server.Port());
    ASSERT_TRUE(ok(fetch(open)));

    ASSERT_TRUE(cluster().run("restart").has_value());
    const QJsonObject afterRestart = fetch(open);
    EXPECT_TRUE(ok(afterRestart)) << text(afterRestart);
    EXPECT_TRUE(server.WaitForLog("lost its database connection")) << server.Log().toStdString();

    ASSERT_TRUE(cluster().run("down").has_value());
    const QJsonObject whileDown =
        open.call(qualified("SetFeriOper"),
                  {changeLog({insertChange(kOperator1, ole(2025, 12, 25), "Natal")})});
    EXPECT_TRUE(statusMessage(whileDown).startsWith("Banco de dados indisponível"))
        << text(whileDown);
    RpcClient arriving(server.Port());
    EXPECT_EQ(arriving.call("Open", {kModule}).value("module"), kModule);
    EXPECT_TRUE(statusMessage(fetch(arriving)).startsWith("Banco de dados indisponível"));

    ASSERT_TRUE(cluster().run("up").has_value());
    EXPECT_TRUE(ok(fetch(open)));
    EXPECT_TRUE(ok(fetch(arriving)));
    const QJsonObject rows = fetch(arriving);
    EXPECT_TRUE(rows.value("packet").toObject().value("rows").toArray().isEmpty()) << text(rows);
}

TEST_F(PostgresFaultTest, ASaveInFlightWhenTheDatabaseRestartsFailsClearlyAndWritesNothing) {
    TServerProcess server({"--database", cluster().uri(), "--create-schema"});
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    // A prepared transaction holds the table, so that the save waits inside the database until
    // the restart ends its session. (A session's lock would end with that session, and the save
    // could take it and commit while the database goes down.) The lock outlives the restart.
    ASSERT_TRUE(OwnCluster::query(cluster().uri(),
                                  "BEGIN; LOCK TABLE ferioper IN EXCLUSIVE MODE; "
                                  "PREPARE TRANSACTION 'kov_lock'"));
    RpcClient client(server.Port());
    client.send(requestLine(1, qualified("SetFeriOper"),
                            {changeLog({insertChange(kOperator1, ole(2025, 12, 24), "Véspera"),
                                        insertChange(kOperator1, ole(2025, 12, 25), "Natal")})}));
    ASSERT_TRUE(becomesTrue(cluster().uri(),
                            "SELECT EXISTS (SELECT 1 FROM pg_locks WHERE NOT granted AND "
                            "relation = 'ferioper'::regclass)"));
    ASSERT_TRUE(cluster().run("restart").has_value());
    const std::optional<QJsonValue> reply = client.readReply();
    ASSERT_TRUE(reply);
    const QJsonObject result = reply->toObject().value("result").toObject();
    EXPECT_TRUE(statusMessage(result).startsWith(
        "Banco de dados indisponível: a conexão com o banco de dados caiu durante a chamada"))
        << text(result);
    ASSERT_TRUE(OwnCluster::query(cluster().uri(), "ROLLBACK PREPARED 'kov_lock'"));
    const QJsonObject rows = fetch(client);
    EXPECT_TRUE(ok(rows)) << text(rows);
    EXPECT_TRUE(rows.value("packet").toObject().value("rows").toArray().isEmpty()) << text(rows);
}

// Each I/O thread holds an idle database connection when PostgreSQL restarts. A save without a
// key cannot be repeated (it may have been applied), so the server must find each closed
// connection before the save is sent, not when it has failed.
TEST_F(PostgresFaultTest, SavesWithoutKeysJustAfterARestartAllSucceed) {
    constexpr int kClients = 64;
    TServerProcess server({"--database", cluster().uri(), "--create-schema", "--threads", "16"});
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    std::vector<std::unique_ptr<RpcClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RpcClient>(server.Port()));
        ASSERT_TRUE(ok(fetch(*clients.back())));
    }
    ASSERT_TRUE(cluster().run("restart").has_value());
    const auto code = [](int client) {
        return QStringLiteral("%1").arg(1001 + client, 12, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < kClients; ++i) {
        clients[i]->send(requestLine(
            i + 1, qualified("SetFeriOper"),
            {changeLog({insertChange(code(i), ole(2026, 1, 5), "Depois do reinício")})}));
    }
    int saved = 0;
    QString firstFailure;
    for (int i = 0; i < kClients; ++i) {
        const QJsonObject result =
            clients[i]->readReply().value_or(QJsonValue()).toObject().value("result").toObject();
        if (ok(result))
            ++saved;
        else if (firstFailure.isEmpty())
            firstFailure = QString::fromStdString(text(result));
    }
    EXPECT_EQ(saved, kClients) << firstFailure.toStdString();
    const std::optional<QByteArray> removed = OwnCluster::query(
        cluster().uri(),
        "WITH h AS (DELETE FROM histferioper WHERE dtferioper = DATE '2026-01-05'), f AS (DELETE "
        "FROM ferioper WHERE dtferioper = DATE '2026-01-05' RETURNING 1) SELECT COUNT(*) FROM f");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->trimmed().toInt(), saved);
}

TEST(PostgresPasswordTest, APasswordInTheUriIsAcceptedWithAWarningThatHidesIt) {
    const QString base = qEnvironmentVariable("KOV_TEST_PG_URI");
    if (base.isEmpty()) GTEST_SKIP() << "no PostgreSQL here";
    QString withPassword = base;
    withPassword.replace("postgresql://kov@", "postgresql://kov:Segredo123@");
    ASSERT_NE(withPassword, base) << "the test cluster's URI names user kov";
    TServerProcess server({"--database", withPassword, "--create-schema"});
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    EXPECT_TRUE(server.WaitForLog("holds a password"));
    const QString log = server.Log();
    EXPECT_TRUE(log.contains("PGPASSFILE")) << log.toStdString();
    EXPECT_FALSE(log.contains("Segredo123")) << log.toStdString();
}

TEST(StorageOptionsTest, HelpNamesTheStorageOptionsAndThePasswordFile) {
    QProcess help;
    help.start(QStringLiteral(KOV_APPSERVER_BIN), {"--help"});
    ASSERT_TRUE(help.waitForFinished(10000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char* expected : {"--lock-wait-ms", "PGPASSFILE", "~/.pgpass", "PGPASSWORD"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    }
#ifdef KOV_TEST_HOOKS
    EXPECT_TRUE(text.contains("--test-exit-after-commit"));
#else
    EXPECT_FALSE(text.contains("--test-exit-after-commit"));
#endif
}

class SqliteFaultTest : public ServerTest {
protected:
    void SetUp() override { startServer(TestBackend::Sqlite, {"--lock-wait-ms", "300"}); }
};

TEST_F(SqliteFaultTest, AWriteWaitingOnAnotherProcesssLockFailsClearlyAfterTheWait) {
    database().holdWriteLock();
    RpcClient client(port());
    const QJsonObject locked =
        client.call(qualified("SetFeriOper"),
                    {changeLog({insertChange(kOperator1, ole(2025, 12, 25), "Natal")})});
    EXPECT_FALSE(ok(locked));
    EXPECT_TRUE(statusMessage(locked).startsWith(
        "Banco de dados ocupado: outro processo reteve o arquivo do banco por mais de 1 s"))
        << text(locked);
    database().releaseWriteLock();
    EXPECT_TRUE(database().rows().isEmpty());
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    EXPECT_EQ(database().rows().size(), 1);
}

TEST_F(SqliteFaultTest, TheFileAndItsJournalAreReadableByTheOwnerOnly) {
    save({insertChange(kOperator1, ole(2025, 12, 25), "Natal")});
    const QFileDevice::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        const QString path = database().sqlitePath() + suffix;
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly)
            << path.toStdString();
    }
}

}  // namespace
}  // namespace kov::appserver::test
