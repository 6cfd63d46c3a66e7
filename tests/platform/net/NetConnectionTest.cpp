// The connection against the real application server: connect, late-bound calls, failures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

#include "OwnerOnlyFile.h"
#include "TestServer.h"
#include "TestSession.h"
#include "core/Exceptions.h"
#include "net/NetConnection.h"
#include "net/RemoteCallError.h"
#include "net/ServerList.h"

namespace {

TEST(ServerFeaturesTest, IdempotencyKeysOnlyForAServerThatListsThem) {
    const auto open = [](const char* json) { return QJsonDocument::fromJson(json).object(); };
    EXPECT_TRUE(TNetConnection::ListsFeature(
        open(R"({"module":"KOV13000.rdmCalendOper","features":["idempotency"]})"), "idempotency"));
    EXPECT_FALSE(TNetConnection::ListsFeature(open(R"({"module":"KOV13000.rdmCalendOper"})"),
                                              "idempotency"));
    EXPECT_FALSE(
        TNetConnection::ListsFeature(open(R"({"features":"idempotency"})"), "idempotency"));
}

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
    // While the next call waits for its answer, the server dies and comes back on its port: the
    // call's request was never read, and its answer is lost.
    void LoseTheNextAnswer() {
        server->Pause();
        QTimer::singleShot(100, [this] {
            server->Kill();
            server->Restart();
        });
    }
    QJsonObject Days(const QString& code) {
        return connection.AppServer().Call("GetFeriOper", {TRemoteArg::Text(code)}).toObject();
    }
    // A change log inserting one day, as the client dataset's delta carries it.
    static QJsonObject InsertLog(const QString& code, double day, const QString& text) {
        const QJsonArray fields{
            QJsonObject{{"name", "CDOPERADOR"}, {"type", "string"}, {"size", 12}},
            QJsonObject{{"name", "DTFERIOPER"}, {"type", "datetime"}},
            QJsonObject{{"name", "DSFERIOPER"}, {"type", "string"}, {"size", 40}}};
        return {{"fields", fields},
                {"changes", QJsonArray{QJsonObject{{"kind", "insert"},
                                                   {"new", QJsonArray{code, day, text}}}}}};
    }
    QJsonObject Save(const QJsonObject& log) {
        return connection.AppServer()
            .Call("SetFeriOper", {TRemoteArg::Variant(log)}, TCallEffect::Changes)
            .toObject();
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
    // Its connection settings are the ones the connection follows.
    TTestSession session{QStringLiteral("000000000001"), QStringLiteral("Teste"), server->Port()};
    TNetConnection connection{nullptr};
    int beforeConnects = 0;
};

TEST_F(NetConnectionTest, ConnectingRunsBeforeConnectEveryTimeAndOpensTheModule) {
    connection.SetConnected(true);
    ASSERT_TRUE(connection.Connected());
    const QJsonObject result =
        connection.AppServer().Call("GetFeriOper", {TRemoteArg::Text("")}).toObject();
    EXPECT_TRUE(result["status"].toObject()["ok"].toBool());
    EXPECT_TRUE(result["packet"].toObject()["rows"].toArray().isEmpty());
    connection.SetConnected(false);
    connection.SetConnected(true);
    EXPECT_EQ(beforeConnects, 2);
}

QString StatesNow() {
    QStringList states;
    for (TConnectionState state : TNetConnection::States())
        states << (state == TConnectionState::Connected    ? "connected"
                   : state == TConnectionState::Connecting ? "connecting"
                                                           : "disconnected");
    return states.join(',');
}

// Each change of state is told as it happens, as the host's status bar shows it: a connect, the
// server going away while no call runs, the reconnect of the next call, a connection that comes
// and goes, a disconnect.
TEST_F(NetConnectionTest, TellsEveryChangeOfItsStateAsItHappens) {
    QStringList seen;
    session.Connection().stateObserver = [&seen] { seen << StatesNow(); };
    // The fixture's connection outlives `seen`: its end is no news for this test.
    struct TObserverReset {
        TConnectionSettings& settings;
        ~TObserverReset() { settings.stateObserver = nullptr; }
    } observerReset{session.Connection()};
    const auto take = [&seen] { return std::exchange(seen, {}); };
    connection.SetConnected(true);
    EXPECT_EQ(take(), QStringList({"connecting", "connected"}));
    server->Stop();
    QElapsedTimer waited;
    waited.start();
    while (seen.isEmpty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(take(), QStringList({"disconnected"}));
    server->Restart();
    EXPECT_TRUE(Days("")["status"].toObject()["ok"].toBool());
    EXPECT_EQ(take(), QStringList({"connecting", "connected"}));
    {
        TNetConnection another{nullptr};
        EXPECT_EQ(take(), QStringList({"connected,disconnected"}));
    }
    EXPECT_EQ(take(), QStringList({"connected"}));
    connection.SetConnected(false);
    EXPECT_EQ(take(), QStringList({"disconnected"}));
}

TEST_F(NetConnectionTest, DatesTravelByValueAndByReference) {
    server->AddDay("000000000001", QDate(2021, 1, 1), "Confraternização");
    connection.SetConnected(true);
    TDateTime first = EncodeDate(2020, 12, 31), last = EncodeDate(2021, 1, 1);
    const QJsonObject range =
        connection.AppServer()
            .Call("GetDtFeriOper", {TRemoteArg::Text("000000000001"), TRemoteArg::DateRef(first),
                                    TRemoteArg::DateRef(last)})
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
        QStringLiteral("Não foi possível conectar ao servidor de aplicação 127.0.0.1:%1: ")
            .arg(port)))
        << failure.toStdString();
    connection.SetThrowException(true);
    EXPECT_THROW(connection.SetConnected(true), ERemoteError);
}

TEST_F(NetConnectionTest, AJsonRpcErrorIsRaisedInTheCall) {
    connection.SetConnected(true);
    EXPECT_TRUE(CallFailure("NoSuchMethod", {}).startsWith("NoSuchMethod: "));
    EXPECT_FALSE(CallFailure("GetFeriOper", {}).isEmpty());
    // An error answer is still an answer, so the connection stays open, unlike after a timeout or
    // a lost server.
    EXPECT_TRUE(connection.Connected());
}

// The wait for an answer runs a local event loop; a timer there that calls on the same connection
// would read the waiting call's answer as its own and drop it. It is refused instead, and the
// waiting call gets its own answer.
TEST_F(NetConnectionTest, ACallMadeWhileAnotherWaitsIsRefusedAndTakesNothingOfItsAnswer) {
    server->AddDay("000000000001", QDate(2021, 1, 1), "Um");
    server->AddDay("000000000002", QDate(2021, 1, 2), "Dois");
    session.Connection().callTimeoutMs = 5000;
    connection.SetConnected(true);
    ASSERT_TRUE(connection.Connected());
    server->Pause();
    QString nested = QStringLiteral("(not run)");
    QTimer::singleShot(100, [&] {
        server->Resume();
        nested = CallFailure("GetFeriOper", {TRemoteArg::Text("000000000002")});
    });
    QJsonObject own;
    try {
        own = Days("000000000001");
    } catch (const ERemoteError& e) {
        ADD_FAILURE() << "the waiting call failed: " << e.Message().toStdString();
    }
    const QJsonArray rows = own["packet"].toObject()["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).toArray().at(0), "000000000001");
    EXPECT_EQ(nested,
              "Não é possível chamar GetFeriOper no servidor de aplicação enquanto a chamada "
              "GetFeriOper espera a resposta dele na mesma conexão.");
    EXPECT_EQ(Days("000000000002")["packet"].toObject()["rows"].toArray().size(), 1)
        << "the connection serves the next call";
}

TEST_F(NetConnectionTest, AJsonRpcErrorCarriesItsCode) {
    connection.SetConnected(true);
    const auto codeOf = [this](const QString& method) {
        try {
            connection.AppServer().Call(method, {});
        } catch (const ERemoteCallError& e) {
            return e.Code();
        }
        // Zero stands for a call that raised nothing, and it matches neither expected code.
        return 0;
    };
    // The codes are JSON-RPC's own: -32601 for an unknown method and -32602 for invalid
    // parameters, here a missing argument.
    EXPECT_EQ(codeOf("NoSuchMethod"), -32601);
    EXPECT_EQ(codeOf("GetFeriOper"), -32602);
}

TEST_F(NetConnectionTest, AServerThatStopsAnsweringEndsTheCallAtTheLimit) {
    connection.SetConnected(true);
    session.Connection().callTimeoutMs = 400;
    server->Pause();
    const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
    server->Resume();
    EXPECT_TRUE(failure.contains("não respondeu")) << "[" << failure.toStdString() << "]";
    EXPECT_FALSE(connection.Connected());
}

TEST_F(NetConnectionTest, WithoutReconnectingAServerThatDiesEndsTheCallWithAClearError) {
    session.Connection().reconnect = false;
    connection.SetConnected(true);
    server->Kill();
    server->Restart();
    const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
    EXPECT_TRUE(failure.contains("perdida")) << failure.toStdString();
    EXPECT_EQ(CallFailure("GetFeriOper", {TRemoteArg::Text("")}),
              "Não há conexão com o servidor de aplicação.");
    EXPECT_EQ(beforeConnects, 1);
}

// Restarted between two calls, on its port or on another that the session reports: the next call
// connects again and just works.
TEST_F(NetConnectionTest, AServerRestartedBetweenCallsIsReachedAgainByTheNextCall) {
    server->AddDay("000000000001", QDate(2021, 1, 1), "Confraternização");
    connection.SetConnected(true);
    for (const bool samePort : {true, false}) {
        if (samePort)
            server->Restart();
        else
            server->StartOnNewPort();
        EXPECT_EQ(Days("000000000001")["packet"].toObject()["rows"].toArray().size(), 1)
            << samePort;
    }
    // One connect at the start and one for each of the two restarts. The new port is found because
    // BeforeConnect asks the server for it again.
    EXPECT_EQ(beforeConnects, 3);
    EXPECT_TRUE(connection.Connected());
}

TEST_F(NetConnectionTest, AConnectThatFailedAtFirstIsMadeByTheFirstCall) {
    server->Stop();
    connection.SetConnected(true);
    ASSERT_FALSE(connection.Connected());
    server->Restart();
    EXPECT_TRUE(Days("")["status"].toObject()["ok"].toBool());
    // The failed attempt counts as well, since BeforeConnect runs before the outcome is known; the
    // call made the second.
    EXPECT_EQ(beforeConnects, 2);
}

TEST_F(NetConnectionTest, AServerThatStaysDownFailsEachCallWithTheConnectFailure) {
    connection.SetConnected(true);
    const int port = server->Port();
    server->Stop();
    for (int call = 0; call < 2; ++call) {
        const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
        EXPECT_TRUE(failure.startsWith(
            QStringLiteral("Não foi possível conectar ao servidor de aplicação 127.0.0.1:%1: ")
                .arg(port)))
            << failure.toStdString();
    }
    // The first connect succeeded, then each of the two calls tried once: 1 + 2 = 3. A failed call
    // does not stop the next from trying.
    EXPECT_EQ(beforeConnects, 3) << "one connect per call";
    EXPECT_FALSE(connection.Connected());
}

TEST_F(NetConnectionTest, AReadingCallWhoseAnswerWasLostIsSentOnceMoreOnTheNewConnection) {
    server->AddDay("000000000001", QDate(2021, 1, 1), "Confraternização");
    connection.SetConnected(true);
    LoseTheNextAnswer();
    EXPECT_EQ(Days("000000000001")["packet"].toObject()["rows"].toArray().size(), 1);
    // The first connection carried the request that was never read, the second the repeat that
    // returned the row.
    EXPECT_EQ(beforeConnects, 2);
}

// The call's one reconnect loses its answer too: the call fails, with no second reconnect.
TEST_F(NetConnectionTest, ACallMakesOneReconnectAtMost) {
    connection.SetConnected(true);
    server->Stop();
    // Assigned after the first connect, so it serves the reconnect alone. It brings the server
    // back and at once arranges the next loss, so the new connection fails as well. The server is
    // up again after that, yet the count must stay at two.
    connection.BeforeConnect = [this](TObject*) {
        ++beforeConnects;
        server->Restart();
        connection.SetHost("127.0.0.1");
        connection.SetPort(server->Port());
        LoseTheNextAnswer();
    };
    const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
    EXPECT_TRUE(failure.contains("perdida")) << failure.toStdString();
    EXPECT_EQ(beforeConnects, 2);
}

// The first answer is lost with its server; the repeat goes to the other server of the list, which
// refuses the long message and closes: the call fails there, sent twice in all.
TEST_F(NetConnectionTest, ARepeatWhoseAnswerIsLostTooFailsTheCall) {
    TTestServer small(TTestServer::Store::SQLite, {"--max-message-bytes", "300"});
    connection.BeforeConnect = [&](TObject*) {
        ++beforeConnects;
        connection.SetHost(beforeConnects == 1 ? QStringLiteral("127.0.0.1:%1").arg(server->Port())
                                               : QStringLiteral("127.0.0.1:%1,127.0.0.1:%2")
                                                     .arg(server->Port())
                                                     .arg(small.Port()));
    };
    connection.SetConnected(true);
    server->Pause();
    QTimer::singleShot(100, [this] { server->Kill(); });
    const QString failure =
        CallFailure("GetFeriOper", {TRemoteArg::Text(QString(400, QLatin1Char('9')))});
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("A conexão com o servidor de aplicação 127.0.0.1:%1 foi perdida")
            .arg(small.Port())))
        << failure.toStdString();
    EXPECT_EQ(beforeConnects, 2);
}

// A server that takes no keys may have applied a save whose answer was lost: it is not sent again.
// A server from before idempotency keys, which Open shows by listing no features.
TEST_F(NetConnectionTest, ASaveWithoutAKeyWhoseAnswerWasLostIsNotRepeated) {
    if (!TTestServer::Help().contains("--test-without-features"))
        GTEST_SKIP() << "this kov_appserver has no --test-without-features";
    server->Restart({"--test-without-features", "1"});
    connection.SetConnected(true);
    // If the server took keys, the save could be repeated and the rest of the test would check
    // something else.
    ASSERT_FALSE(connection.TakesIdempotencyKeys());
    LoseTheNextAnswer();
    QString failure;
    try {
        Save(InsertLog("000000000001", 44197, "Confraternização"));
    } catch (const ERemoteError& e) {
        failure = e.Message();
    }
    EXPECT_TRUE(failure.contains("perdida")) << failure.toStdString();
    // The request was never read, so a row here could only come from a second sending.
    EXPECT_TRUE(server->Query("SELECT * FROM FERIOPER").isEmpty());
}

TEST_F(NetConnectionTest, ASaveWhoseAnswerWasLostAfterItsCommitIsAppliedOnce) {
    if (!TTestServer::Help().contains("--test-exit-after-commit"))
        GTEST_SKIP() << "this kov_appserver has no --test-exit-after-commit";
    server->Restart({"--test-exit-after-commit", "1"});
    connection.SetConnected(true);
    ASSERT_TRUE(connection.TakesIdempotencyKeys()) << "a server with the test option takes keys";
    // The server exits right after the save's commit; it is back on its port when the client
    // connects again, as a supervisor would bring it back.
    connection.BeforeConnect = [this](TObject*) {
        ++beforeConnects;
        // The client can notice the lost connection before the process has ended, so the exit is
        // awaited before the restart. ASSERT_TRUE returns from this handler alone, not from the
        // test.
        ASSERT_TRUE(server->WaitForExit());
        // Restarted without the option, so the repeated save is not followed by another exit.
        server->Restart();
        connection.SetPort(server->Port());
    };
    const QJsonObject saved = Save(InsertLog("000000000001", 44197, "Confraternização"));
    EXPECT_TRUE(saved["status"].toObject()["ok"].toBool())
        << QJsonDocument(saved).toJson().toStdString();
    // The row was committed before the exit. The repeat is answered as a success and still leaves
    // one row, so the server recognised it.
    EXPECT_EQ(server->Query("SELECT DSFERIOPER FROM FERIOPER").size(), 1);
    EXPECT_EQ(beforeConnects, 2);
}

// Several servers: a walk from a random one; one that is down or does not answer is passed over.
TEST_F(NetConnectionTest, ConnectingWalksTheServerListPastOnesThatDoNotAnswer) {
    TTestServer silent;
    silent.Pause();
    // Listening and closing again yields a port number on which nothing listens, so a connect to
    // it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int closedPort = closed.serverPort();
    closed.close();
    QString list;
    connection.BeforeConnect = [&](TObject*) {
        ++beforeConnects;
        connection.SetHost(list);
        // The addresses without a port in the lists take this one, which leads to the working
        // server.
        connection.SetPort(server->Port());
    };
    // The refusing server is passed over at once, the silent one after 5 s at most.
    const QString lists[] = {QStringLiteral("127.0.0.1:%1, 127.0.0.1").arg(closedPort),
                             QStringLiteral("127.0.0.1:%1, 127.0.0.1").arg(closedPort),
                             QStringLiteral("127.0.0.1:%1,127.0.0.1").arg(silent.Port())};
    // The first list appears twice because the walk starts at random: a run that begins at the
    // working server never meets the closed port.
    for (const QString& servers : lists) {
        list = servers;
        QElapsedTimer took;
        took.start();
        connection.SetConnected(true);
        EXPECT_TRUE(connection.Connected()) << servers.toStdString();
        // The bound is the 5 s for the silent server plus 2 s of slack.
        EXPECT_LT(took.elapsed(), 7000) << servers.toStdString();
        connection.SetConnected(false);
    }
    silent.Resume();
}

TEST_F(NetConnectionTest, TheCallsTimeLimitBoundsTheWholeWalk) {
    TTestServer other;
    server->Pause();
    other.Pause();
    connection.BeforeConnect = [&](TObject*) {
        connection.SetHost(
            QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(server->Port()).arg(other.Port()));
    };
    session.Connection().callTimeoutMs = 700;
    QElapsedTimer took;
    took.start();
    const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_TRUE(failure.startsWith("Não foi possível conectar ao servidor de aplicação 127.0.0.1:"))
        << failure.toStdString();
    server->Resume();
    other.Resume();
}

// A server over its connection limit says so in one line with "id": null before it closes.
TEST_F(NetConnectionTest, TheServersOverLimitAnswerIsShown) {
    TTestServer limited(TTestServer::Store::SQLite, {"--max-connections", "1"});
    QTcpSocket first, second;
    first.connectToHost("127.0.0.1", limited.Port());
    ASSERT_TRUE(first.waitForConnected(5000));
    first.write(
        "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"Open\",\"params\":[\"KOV13000.rdmCalendOper\"]}"
        "\n");
    // Waiting for the answer makes sure the first connection is established at the server and
    // holds the one place before the second arrives.
    ASSERT_TRUE(first.waitForReadyRead(5000));
    second.connectToHost("127.0.0.1", limited.Port());
    ASSERT_TRUE(second.waitForConnected(5000));
    // The result is ignored on purpose: a server that closes without a word leaves the buffer
    // empty, and the test is then skipped below.
    second.waitForReadyRead(2000);
    const QByteArray refusal = second.readAll();
    if (!refusal.contains("-32005"))
        GTEST_SKIP() << "this kov_appserver closes such a connection unanswered";
    const QString message =
        QJsonDocument::fromJson(refusal).object()["error"].toObject()["message"].toString();
    connection.BeforeConnect = [&](TObject*) { connection.SetPort(limited.Port()); };
    const QString failure = CallFailure("GetFeriOper", {TRemoteArg::Text("")});
    EXPECT_TRUE(failure.endsWith(message)) << failure.toStdString();
    // Every string ends with an empty one, so the check above means something only if the server
    // did send a message.
    EXPECT_FALSE(message.isEmpty());
}

TEST(NetConnectionToken, TheSessionTokenIsPresentedAndAWrongOneRefused) {
    QTemporaryDir dir;
    const QString tokenFile = dir.filePath("token");
    ASSERT_TRUE(WriteOwnerOnlyFile(tokenFile, "s3gredo-0123456789abcdefghijklmnopqrstuv\n"));
    TTestServer server(TTestServer::Store::SQLite, {"--token-file", tokenFile});
    TTestSession session(QStringLiteral("000000000001"), QStringLiteral("Teste"), server.Port());
    TNetConnection connection(nullptr);
    connection.SetServerName("KOV13000.rdmCalendOper");
    connection.SetPort(server.Port());
    connection.SetThrowException(true);
    session.Connection().accessToken = "errado";
    EXPECT_THROW(connection.SetConnected(true), ERemoteError);
    session.Connection().accessToken = "s3gredo-0123456789abcdefghijklmnopqrstuv";
    connection.SetConnected(true);
    EXPECT_TRUE(connection.Connected());
}

struct TServerListCase {
    const char* text;
    std::vector<TServerAddress> expected;
};

// Blanks around a name are trimmed and empty entries skipped, so " a , ,b:2 " gives two servers.
// An IPv6 address needs brackets to carry a port; bare "::1" is read as an address. Port 0, a port
// that is no number and an unclosed bracket empty the whole list.
const TServerListCase kServerLists[] = {
    {"servidor", {{"servidor", 8731}}},
    {"a:1,b", {{"a", 1}, {"b", 8731}}},
    {" a , ,b:2 ", {{"a", 8731}, {"b", 2}}},
    {"[::1]:9,[fe80::1],::1", {{"::1", 9}, {"fe80::1", 8731}, {"::1", 8731}}},
    {"a:0", {}},
    {"a:x", {}},
    {"[::1", {}},
    {"", {}},
};

TEST(ServerList, NamesWithoutAPortTakeTheDefaultOne) {
    for (const TServerListCase& c : kServerLists) {
        QString error;
        EXPECT_EQ(ParseServerList(QString::fromLatin1(c.text), 8731, &error), c.expected) << c.text;
        // An error is expected exactly when nothing was parsed from a text that had something in
        // it: "a:x" must set one, while "" gives an empty list without any.
        EXPECT_EQ(error.isEmpty(), !c.expected.empty() || !*c.text) << c.text;
    }
    EXPECT_EQ((TServerAddress{"::1", 9}).Text(), "[::1]:9");
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's sockets and timers need an application object with its event handling, so it is created
    // before the tests run and lives until they are done.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
