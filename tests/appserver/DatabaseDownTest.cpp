// Nothing of a connection's acceptance depends on the database: with the server's database
// connections cut from the database's side, a new client is still accepted, its Open succeeds
// and its call is answered (whatever the store then answers), and the server stays up.
#include <QCoreApplication>
#include <QJsonDocument>

#include "ServerTest.h"
#include "TestRequests.h"
#include "storage/Database.h"
#include "storage/DatabaseUri.h"

namespace kov::appserver::test {
namespace {

class DatabaseDownTest : public ServerTest {};

TEST_F(DatabaseDownTest, ClientIsAcceptedAndAnsweredAfterTheServersDatabaseConnectionsAreCut) {
    const QString name = QStringLiteral("kov_down_%1").arg(QCoreApplication::applicationPid());
    startServer(TestBackend::Postgres);
    if (IsSkipped() || HasFatalFailure()) return;
    // The same server again, its database connections named so that they can be cut alone.
    TServerProcess named(
        {"--database", database().uri() + "&application_name=" + name, "--threads", "2"});
    ASSERT_TRUE(named.Listening()) << named.Log().toStdString();
    {
        RpcClient warm(named.Port());
        ASSERT_EQ(warm.call(qualified("GetFeriOper"), {kOperator1}).value("status"),
                  QJsonObject({{"ok", true}}));
    }
    const std::optional<DatabaseUri> admin =
        DatabaseUri::parse(qEnvironmentVariable("KOV_TEST_PG_URI"), nullptr);
    ASSERT_TRUE(admin);
    Database cutter(*admin, QStringLiteral("cutter"), QStringLiteral("test"));
    ASSERT_FALSE(cutter.open());
    const QByteArray cut = QStringLiteral(
                               "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE application_name = '%1'")
                               .arg(name)
                               .toUtf8();
    ASSERT_FALSE(cutter.execute(cut.constData()));

    RpcClient client(named.Port());
    EXPECT_EQ(client.call("Open", {kModule}), openResult());
    const QJsonObject result = client.call("GetFeriOper", {kOperator1}, 2);
    EXPECT_TRUE(result.value("status").isObject())
        << "the call was not answered: " << QJsonDocument(result).toJson().toStdString();
    EXPECT_TRUE(named.Running()) << named.Log().toStdString();
}

}  // namespace
}  // namespace kov::appserver::test
