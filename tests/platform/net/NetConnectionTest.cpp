// The connection against the real application server: connect, late-bound calls, failures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "TestServer.h"
#include "core/Exceptions.h"
#include "net/NetConnection.h"
#include "net/RemoteCallError.h"

namespace {

class NetConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        connection.SetServerName("KOV13000.rdmCalendOper");
        connection.SetThrowException(false);
        connection.BeforeConnect = [this](TObject*) {
            ++beforeConnects;
            connection.SetHost("127.0.0.1");
            connection.SetPort(server->Port());
        };
    }
    void TearDown() override {
        TNetConnection::SetCallTimeoutMs(120000);
        TNetConnection::SetAccessToken({});
    }
    QString CallFailure(const QString& method, const std::vector<TRemoteArg>& args) {
        try {
            connection.AppServer().Call(method, args);
        } catch (const ERemoteError& e) {
            return e.Message();
        }
        return {};
    }

    std::unique_ptr<TTestServer> server = std::make_unique<TTestServer>();
    TNetConnection connection{nullptr};
    int beforeConnects = 0;
};

TEST_F(NetConnectionTest, ConnectingRunsBeforeConnectEveryTimeAndOpensTheModule) {
    connection.SetConnected(true);
    ASSERT_TRUE(connection.Connected());
    const QJsonObject result = connection.AppServer().Call("GetFeriOper", {TRemoteArg::Text("")}).toObject();
    EXPECT_TRUE(result["status"].toObject()["ok"].toBool());
    EXPECT_TRUE(result["packet"].toObject()["rows"].toArray().isEmpty());
    connection.SetConnected(false);
    connection.SetConnected(true);
    EXPECT_EQ(beforeConnects, 2);
}

TEST_F(NetConnectionTest, DatesTravelByValueAndByReference) {
    server->AddDay("000000000001", QDate(2021, 1, 1), "Confraternização");
    connection.SetConnected(true);
    TDateTime first = EncodeDate(2020, 12, 31), last = EncodeDate(2021, 1, 1);
    const QJsonObject range = connection.AppServer()
                                  .Call("GetDtFeriOper", {TRemoteArg::Text("000000000001"),
                                                          TRemoteArg::DateRef(first), TRemoteArg::DateRef(last)})
                                  .toObject();
    EXPECT_EQ(range["packet"].toObject()["rows"].toArray().size(), 1);
    EXPECT_EQ(first, EncodeDate(2020, 12, 31));
    EXPECT_EQ(last, EncodeDate(2021, 1, 1));
    const QJsonObject day = connection.AppServer()
                                .Call("GetPesqOper", {TRemoteArg::Text("000000000001"),
                                                      TRemoteArg::Date(EncodeDate(2021, 1, 1))})
                                .toObject();
    EXPECT_EQ(day["packet"].toObject()["rows"].toArray().size(), 1);
}

TEST_F(NetConnectionTest, AFailedConnectIsSilentAndTheFirstCallFailsWithHostPortAndReason) {
    const int port = server->Port();
    server->Stop();
    connection.SetConnected(true);
    EXPECT_FALSE(connection.Connected());
    const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("Não foi possível conectar ao servidor de aplicação 127.0.0.1:%1: ").arg(port)))
        << failure.toStdString();
    connection.SetThrowException(true);
    EXPECT_THROW(connection.SetConnected(true), ERemoteError);
}

TEST_F(NetConnectionTest, AJsonRpcErrorIsRaisedInTheCall) {
    connection.SetConnected(true);
    EXPECT_TRUE(CallFailure("NoSuchMethod", {}).startsWith("NoSuchMethod: "));
    EXPECT_FALSE(CallFailure("GetFeriOper", {}).isEmpty());
    EXPECT_TRUE(connection.Connected());
}

TEST_F(NetConnectionTest, AJsonRpcErrorCarriesItsCode) {
    connection.SetConnected(true);
    const auto codeOf = [this](const QString& method) {
        try {
            connection.AppServer().Call(method, {});
        } catch (const ERemoteCallError& e) {
            return e.Code();
        }
        return 0;
    };
    EXPECT_EQ(codeOf("NoSuchMethod"), -32601);
    EXPECT_EQ(codeOf("GetFeriOper"), -32602);
}

TEST_F(NetConnectionTest, AServerThatStopsAnsweringEndsTheCallAtTheLimit) {
    connection.SetConnected(true);
    TNetConnection::SetCallTimeoutMs(400);
    server->Pause();
    const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
    server->Resume();
    EXPECT_TRUE(failure.contains("não respondeu")) << "[" << failure.toStdString() << "]";
    EXPECT_FALSE(connection.Connected());
}

TEST_F(NetConnectionTest, AServerThatDiesEndsTheCallWithAClearError) {
    connection.SetConnected(true);
    server->Kill();
    const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
    EXPECT_TRUE(failure.contains("perdida")) << failure.toStdString();
}

TEST(NetConnectionToken, TheSessionTokenIsPresentedAndAWrongOneRefused) {
    QTemporaryDir dir;
    QFile tokenFile(dir.filePath("token"));
    ASSERT_TRUE(tokenFile.open(QIODevice::WriteOnly));
    tokenFile.write("s3gredo\n");
    tokenFile.close();
    TTestServer server(TTestServer::Store::SQLite, {"--token-file", tokenFile.fileName()});
    TNetConnection connection(nullptr);
    connection.SetServerName("KOV13000.rdmCalendOper");
    connection.SetPort(server.Port());
    connection.SetThrowException(true);
    TNetConnection::SetAccessToken("errado");
    EXPECT_THROW(connection.SetConnected(true), ERemoteError);
    TNetConnection::SetAccessToken("s3gredo");
    connection.SetConnected(true);
    EXPECT_TRUE(connection.Connected());
    TNetConnection::SetAccessToken({});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
