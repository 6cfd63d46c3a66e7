// The access token's hardening, against the real server: wrong tokens are answered late, and
// later each time, while a right token from the same address is not held up; refusals are
// summarised in the log; a token file that others can read is refused at start; a client that
// has shown the token may stay idle past every deadline.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

const QString kToken = QStringLiteral("token-certo-do-teste-0123456789abcdefghijklmnopqrstuv");

class AccessHardeningTest : public ServerTest {
protected:
    // A failed ASSERT_TRUE leaves only this helper, before the server is started; the calling test
    // still goes on.
    void startWithToken(const QStringList& extra = {}) {
        const QString path = m_folder.filePath("token");
        ASSERT_TRUE(writeTokenFile(path, kToken, kOwnerOnly));
        startServer(TestBackend::Sqlite, QStringList{"--token-file", path} + extra);
    }

    QTemporaryDir m_folder;
};

// A missing reply, or one without an error, falls through the empty defaults to 0, which never
// equals an expected code such as -32003.
int errorCodeOf(const std::optional<QJsonValue>& reply) {
    return reply.value_or(QJsonValue()).toObject().value("error").toObject().value("code").toInt();
}

TEST_F(AccessHardeningTest, WrongTokensAreAnsweredLaterEachTimeButARightTokenAtOnce) {
    startWithToken();
    for (const int atLeastMs : {100, 200, 400}) {
        RpcClient guesser(port());
        QElapsedTimer elapsed;
        elapsed.start();
        guesser.send(requestLine(1, "Authenticate", {"palpite"}));
        if (atLeastMs == 400) {
            // While the third guess waits, a client from the same address with the right token
            // is served.
            RpcClient office(port());
            EXPECT_EQ(office.call("Open", {kModule, kToken}), openResult());
            EXPECT_LT(elapsed.elapsed(), atLeastMs);
        }
        const std::optional<QJsonValue> reply = guesser.readReply(10000);
        EXPECT_GE(elapsed.elapsed(), atLeastMs);
        EXPECT_EQ(errorCodeOf(reply), -32003);
        EXPECT_TRUE(guesser.waitClosed());
    }
    const QString log = server().Log();
    EXPECT_EQ(log.count(QStringLiteral("access denied")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(kToken));
    EXPECT_FALSE(log.contains("palpite"));
}

// Each guesser from an address of its own: the server still answers 20 wrong tokens a second in
// all (the 30th waits for its turn, some 1.5 s), and the log has one line for the lot.
TEST_F(AccessHardeningTest, WrongTokensFromManyAddressesAreAnsweredInTurnAndLoggedOnce) {
    startWithToken();
    std::vector<std::unique_ptr<RpcClient>> guessers;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < 30; ++i) {
        guessers.push_back(std::make_unique<RpcClient>(
            port(), Transport::Tcp, QHostAddress(QStringLiteral("127.0.1.%1").arg(10 + i))));
        guessers.back()->send(requestLine(1, "Authenticate", {"palpite"}));
    }
    for (const std::unique_ptr<RpcClient>& guesser : guessers)
        EXPECT_EQ(errorCodeOf(guesser->readReply(10000)), -32003);
    EXPECT_GE(elapsed.elapsed(), 29 * 50);
    const QString log = server().Log();
    EXPECT_EQ(log.count(QStringLiteral("access denied")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("127.0.1.")) << log.toStdString();
}

TEST_F(AccessHardeningTest, CallsWithoutATokenAreRefusedWithoutDelay) {
    startWithToken();
    for (int i = 0; i < 3; ++i) {
        RpcClient client(port());
        QElapsedTimer elapsed;
        elapsed.start();
        client.send(requestLine(1, qualified("GetFeriOper"), {kOperator1}));
        EXPECT_EQ(errorCodeOf(client.readReply(5000)), -32003);
        // 100 ms is the first step of the delay, so staying below it in all three rounds shows
        // that none was applied.
        EXPECT_LT(elapsed.elapsed(), 100);
    }
}

TEST_F(AccessHardeningTest, ClientThatShowedTheTokenMayStayIdlePastEveryDeadline) {
    startWithToken({"--token-timeout", "1", "--message-timeout", "1"});
    RpcClient client(port());
    ASSERT_EQ(client.call("Open", {kModule, kToken}), openResult());
    // Both deadlines are set to 1, and a pause of 2.5 seconds outlasts them before the same
    // connection is used again.
    QThread::msleep(2500);
    EXPECT_EQ(client.call("GetFeriOper", {kOperator1}, 2).value("status"),
              QJsonObject({{"ok", true}}));
}

struct TokenFileCase {
    std::string name;
    QFileDevice::Permissions permissions;
    bool starts;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const TokenFileCase& input, std::ostream* out) {
    *out << input.name;
}

class TokenFileTest : public testing::TestWithParam<TokenFileCase> {};

TEST_P(TokenFileTest, TokenFileOpenToOthersIsRefusedAtStart) {
    QTemporaryDir folder;
    const QString path = folder.filePath("token");
    ASSERT_TRUE(writeTokenFile(path, kToken, GetParam().permissions));
    TServerProcess server({"--database", "sqlite:" + folder.filePath("db.sqlite"),
                           "--create-schema", "--token-file", path});
    EXPECT_EQ(server.Listening(), GetParam().starts) << server.Log().toStdString();
    if (GetParam().starts) return;
    int exitCode = -1;
    ASSERT_TRUE(server.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 2);
    EXPECT_TRUE(server.Log().contains("chmod 600")) << server.Log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenFileTest,
    testing::Values(TokenFileCase{"OwnerOnly", kOwnerOnly, true},
                    TokenFileCase{"ReadableByGroup", kOwnerOnly | QFileDevice::ReadGroup, false},
                    TokenFileCase{"ReadableByOthers", kOwnerOnly | QFileDevice::ReadOther, false},
                    TokenFileCase{"WritableByGroup", kOwnerOnly | QFileDevice::WriteGroup, false}),
    [](const testing::TestParamInfo<TokenFileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kov::appserver::test
