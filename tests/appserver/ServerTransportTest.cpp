// Framing, batches, notifications, the access token, the connection bound, the log and a clean
// stop, against the real server on SQLite.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "QtEnglish.h"
#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

const QJsonObject kOk{{"ok", true}};

// A missing reply, a reply that is not an object and one without a numeric id all give -1, which
// matches none of the ids sent here.
int idOf(const std::optional<QJsonValue>& reply) {
    return reply.value_or(QJsonValue()).toObject().value("id").toInt(-1);
}

class ServerTransportTest : public ServerTest {
protected:
    void SetUp() override { startServer(TestBackend::Sqlite); }
};

TEST_F(ServerTransportTest, LinesAreAnsweredInOrderHoweverTheyArriveSplit) {
    RpcClient client(port());
    // Both requests go out in one write, so the server has to split them at the line end and keep
    // their order.
    client.send(requestLine(1, qualified("GetFeriOper"), {""}) +
                requestLine(2, qualified("GetFeriOper"), {kOperator1}));
    EXPECT_EQ(idOf(client.readReply()), 1);
    EXPECT_EQ(idOf(client.readReply()), 2);
    const QByteArray third = requestLine(3, qualified("GetFeriOper"), {""});
    // The first 20 bytes hold no line end, so the server must keep them and stay silent until the
    // rest arrives.
    client.send(third.left(20));
    EXPECT_FALSE(client.readReply(200)) << "answered before the message was complete";
    client.send(third.mid(20));
    EXPECT_EQ(idOf(client.readReply()), 3);
}

// JSON Lines strictly: whatever follows a value on its line makes the whole line one parse error,
// and nothing of it runs.
TEST_F(ServerTransportTest, ALineThatIsNotExactlyOneValueIsOneParseErrorAndRunsNothing) {
    const QByteArray save =
        requestLine(1, qualified("SetFeriOper"),
                    {changeLog({insertChange(kOperator1, ole(2025, 12, 25), "Natal")})});
    // Dropping the line end lets each case below put its extra text on the same line as a
    // complete, valid save.
    const QByteArray value = save.chopped(1);
    // Except for the cut one, each line starts with a save that would insert a row if the server
    // ran the first value it could parse.
    const std::pair<const char*, QByteArray> lines[] = {
        {"two values back to back", value + value + '\n'},
        {"garbage after the value", value + " x\n"},
        {"a comment after the value", value + " // natal\n"},
        {"a closing bracket too many", value + "}\n"},
        {"a value cut short", value.chopped(1) + '\n'},
    };
    RpcClient client(port());
    for (const auto& [name, line] : lines) {
        // The valid request behind the bad line is a marker. If its id 9 is the very next reply
        // after the error, the bad line got exactly one answer and reading resumed at the
        // following line.
        client.send(line + requestLine(9, qualified("GetFeriOper"), {""}));
        const QJsonObject answer = client.readReply().value_or(QJsonValue()).toObject();
        EXPECT_EQ(answer.value("error").toObject().value("code").toInt(), -32700) << name;
        // Compared with an explicit null because a missing id would read as undefined, which is
        // not equal to it.
        EXPECT_EQ(answer.value("id"), QJsonValue(QJsonValue::Null)) << name;
        EXPECT_EQ(idOf(client.readReply()), 9) << name << ": a second answer for one line";
    }
    // An empty table shows that no save was run from any of the lines, not even from the one
    // holding two complete values.
    EXPECT_TRUE(database().rows().isEmpty());
}

TEST_F(ServerTransportTest, BatchGetsOneLineWithAnAnswerPerCall) {
    RpcClient client(port());
    // Four elements, three answers: the notification gets none, and the bare 5 is not a request
    // object, so it is answered with -32600. The second call uses the unqualified method name, so
    // it relies on the Open before it in the same batch.
    const QJsonArray batch{
        QJsonDocument::fromJson(requestLine(1, "Open", {kModule})).object(),
        QJsonDocument::fromJson(requestLine(2, "GetFeriOper", {kOperator1})).object(),
        QJsonDocument::fromJson(notificationLine("GetFeriOper", {kOperator1})).object(), 5};
    client.send(QJsonDocument(batch).toJson(QJsonDocument::Compact) + '\n');
    const QJsonArray answers = client.readReply().value_or(QJsonValue()).toArray();
    // Fatal, because the checks below index the array up to position 2.
    ASSERT_EQ(answers.size(), 3) << QJsonDocument(answers).toJson().toStdString();
    EXPECT_EQ(answers.at(0).toObject().value("result").toObject(), openResult());
    EXPECT_EQ(answers.at(1).toObject().value("id").toInt(), 2);
    EXPECT_EQ(answers.at(1).toObject().value("result").toObject().value("status"), kOk);
    EXPECT_EQ(answers.at(2).toObject().value("error").toObject().value("code").toInt(), -32600);
}

TEST_F(ServerTransportTest, NotificationsGetNoAnswerAloneOrInABatch) {
    RpcClient client(port());
    const QByteArray notification = notificationLine(qualified("GetFeriOper"), {kOperator1});
    client.send(notification);
    // trimmed() removes the line end of each notification; left in, it would break the batch into
    // several lines.
    QByteArray batch = "[" + notification.trimmed() + "," + notification.trimmed() + "]\n";
    client.send(batch);
    // Silence is proved without waiting: any answer to the three notifications would arrive ahead
    // of id 9.
    client.send(requestLine(9, qualified("GetFeriOper"), {""}));
    EXPECT_EQ(idOf(client.readReply()), 9);
}

TEST_F(ServerTransportTest, LogShowsConnectionsButNeverRowContents) {
    // The secret text is sent along three paths: a save that must succeed, a second insert for the
    // same operator and date, and a method name the server does not know. None of them may leave
    // it in the log.
    save({insertChange(kOperator1, ole(2025, 12, 25), "Segredo do Natal")});
    RpcClient client(port());
    client.call(qualified("GetFeriOper"), {kOperator1});
    client.call(qualified("SetFeriOper"),
                {changeLog({insertChange(kOperator1, ole(2025, 12, 25), "Segredo repetido")})});
    client.send("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"Segredo\"}\n");
    client.readReply();
    int exitCode = -1;
    // The server is stopped before the log is read, while the client is still connected, so the
    // text is complete and includes the closing of that connection.
    ASSERT_TRUE(server().Terminate(&exitCode));
    const QString log = server().Log();
    EXPECT_TRUE(
        log.contains(QRegularExpression("connection \\d+ opened from 127\\.0\\.0\\.1:\\d+")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QRegularExpression("connection \\d+ closed"))) << log.toStdString();
    EXPECT_FALSE(log.contains("Segredo")) << log.toStdString();
    EXPECT_FALSE(log.contains(kOperator1)) << log.toStdString();
}

// The steps depend on their order: the lock is taken before the save is sent, SIGTERM arrives
// while the save is waiting, and only then is the lock released. Releasing it earlier could let
// the save finish before the stop, and the test would prove nothing.
TEST_F(ServerTransportTest, SigtermLetsTheCallInProgressFinishAndExitsZero) {
    QJsonArray changes;
    const int count = 500;
    // Adding i to the date gives each of the 500 rows its own day, so the row count at the end can
    // be compared with the number of changes sent.
    for (int i = 0; i < count; ++i)
        changes.append(insertChange(kOperator1, ole(2030, 1, 1) + i, "Dia"));
    RpcClient client(port());
    ASSERT_EQ(client.call("Open", {kModule}), openResult());
    // With the write lock held here, the server's save waits inside its call.
    database().holdWriteLock();
    client.send(requestLine(1, "SetFeriOper", {changeLog(changes)}));
    // Time for the request to reach the server and block on the lock. Nothing visible from outside
    // marks that moment, hence a fixed pause.
    QThread::msleep(500);
    server().RequestStop();
    // Time for the server to act on the signal while the call is still blocked.
    QThread::msleep(300);
    database().releaseWriteLock();
    int exitCode = -1;
    ASSERT_TRUE(server().WaitForExit(&exitCode)) << server().Log().toStdString();
    EXPECT_EQ(exitCode, 0);
    // The server has already exited here; its answer is read from what the socket received before
    // the connection closed.
    const std::optional<QJsonValue> reply = client.readReply(2000);
    ASSERT_TRUE(reply) << "the call in progress was not answered";
    EXPECT_EQ(reply->toObject().value("result").toObject().value("status"), kOk);
    EXPECT_EQ(database().rows().size(), count);
    EXPECT_TRUE(client.waitClosed());
    const QString log = server().Log();
    // The count is 1 because the client above is the only connection to the server; the write lock
    // is held through the test's own database object.
    EXPECT_TRUE(log.contains("stopping: 1 connection(s) open")) << log.toStdString();
    EXPECT_TRUE(log.contains("stopped")) << log.toStdString();
}

TEST_F(ServerTransportTest, HelpNamesEveryOption) {
    QProcess help;
    help.start(QStringLiteral(KOV_APPSERVER_BIN), {"--help"});
    ASSERT_TRUE(help.waitForFinished(10000));
    EXPECT_EQ(help.exitCode(), 0);
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char* option :
         {"--listen", "--port", "--database", "--token-file", "--create-schema", "--demo-data",
          "--threads", "--max-connections", "--max-message-bytes", "--max-unsent-bytes",
          "--max-batch-requests", "--max-batch-answer-bytes", "--token-timeout",
          "--message-timeout"}) {
        // The option name is passed as the failure message, since the loop would otherwise not
        // show which one is absent from the help.
        EXPECT_TRUE(text.contains(QLatin1String(option))) << option;
    }
    EXPECT_TRUE(text.startsWith("Uso: ")) << text.toStdString();
    // Qt's --help-all, whose Qt options the server does not take, is not offered.
    EXPECT_FALSE(text.contains("--help-all")) << text.toStdString();
    EXPECT_EQ(QtEnglishIn(text), QStringList()) << text.toStdString();
}

// What the command-line parser says of a line it cannot read is in Portuguese too.
TEST(ServerCommandLineTest, ALineItCannotReadIsRefusedInPortuguese) {
    // The cases are an unknown option, an option without its value, and an option that Qt's parser
    // would normally offer but this server refuses.
    const struct {
        QStringList arguments;
        const char* said;
    } cases[] = {
        {{"--bogus"}, "Opção desconhecida: 'bogus'."},
        {{"--port"}, "Falta o valor depois de '--port'."},
        {{"--help-all"}, "Opção desconhecida: 'help-all'."},
    };
    for (const auto& c : cases) {
        QProcess server;
        server.start(QStringLiteral(KOV_APPSERVER_BIN), c.arguments);
        ASSERT_TRUE(server.waitForFinished(10000));
        const QString said = QString::fromUtf8(server.readAllStandardError());
        // A command line that cannot be read ends with code 2 and its message on stderr, unlike
        // --help, which ends with 0 and writes to stdout.
        EXPECT_EQ(server.exitCode(), 2) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_EQ(QtEnglishIn(said), QStringList()) << said.toStdString();
    }
}

// The option name has to come first in `arguments`: the test builds the expected message from that
// element.
struct BadOption {
    std::string name;
    QStringList arguments;
};

void PrintTo(const BadOption& input, std::ostream* out) {
    *out << input.name;
}

class BadOptionTest : public testing::TestWithParam<BadOption> {};

TEST_P(BadOptionTest, ValueOutOfRangeStopsTheServerWithItsReason) {
    QTemporaryDir folder;
    // The constructor returns as soon as the process exits, so a refused option does not use up
    // the start timeout. The database path lies in a temporary folder and is valid, which leaves
    // the tested option as the only reason to stop.
    TServerProcess server(QStringList{"--database", "sqlite:" + folder.filePath("db.sqlite")} +
                          GetParam().arguments);
    EXPECT_FALSE(server.Listening());
    int exitCode = -1;
    ASSERT_TRUE(server.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 2);
    // For {"--threads", "0"} the log has to contain "Valor inválido para --threads".
    EXPECT_TRUE(server.Log().contains("Valor inválido para " + GetParam().arguments.first()))
        << server.Log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptionTest,
    testing::Values(BadOption{"NoThreads", {"--threads", "0"}},
                    BadOption{"TinyUnsentBound", {"--max-unsent-bytes", "10"}},
                    BadOption{"BatchLimitNotANumber", {"--max-batch-requests", "mil"}},
                    BadOption{"NoTimeForTheToken", {"--token-timeout", "0"}}),
    [](const testing::TestParamInfo<BadOption>& info) { return info.param.name; });

class ConnectionLimitTest : public ServerTest {
protected:
    // With a limit of one, a single open client is enough to make the next one be refused.
    void SetUp() override { startServer(TestBackend::Sqlite, {"--max-connections", "1"}); }
};

TEST_F(ConnectionLimitTest, ConnectionOverTheLimitGetsOneLineAndIsClosedAndTheSlotIsFreedAgain) {
    {
        // The inner block sets the lifetime of both clients: they are destroyed at its end, which
        // frees the slot that the loop below tries to take.
        RpcClient first(port());
        // A completed call shows that the server has accepted this connection and counted it
        // before the second one arrives.
        EXPECT_EQ(first.call("Open", {kModule}), openResult());
        RpcClient second(port());
        // The second client sends nothing: the refusal comes unprompted, with a null id because
        // there is no request to refer to.
        const QJsonObject refusal = second.readReply().value_or(QJsonValue()).toObject();
        EXPECT_EQ(refusal.value("jsonrpc"), "2.0");
        EXPECT_TRUE(refusal.contains("id") && refusal.value("id").isNull());
        const QJsonObject error = refusal.value("error").toObject();
        EXPECT_EQ(error.value("code").toInt(), -32005);
        EXPECT_TRUE(error.value("message").toString().contains("limite de 1 conexões"))
            << error.value("message").toString().toStdString();
        EXPECT_TRUE(second.waitClosed());
    }
    // The first connection is released shortly after its client goes.
    for (int attempt = 0; attempt < 50; ++attempt) {
        RpcClient third(port());
        third.send(requestLine(1, "Open", {kModule}));
        const std::optional<QJsonValue> reply = third.readReply(1000);
        if (reply && reply->toObject().contains("result")) return;
        QThread::msleep(50);
    }
    ADD_FAILURE() << "no connection accepted after the first one closed";
}

// One conversation on a fresh connection. The test checks only the last reply, and it ignores
// lastErrorCode when lastIsAnswered is false.
struct TokenCase {
    std::string name;
    std::vector<QByteArray> messages;  // sent in order, each answered before the next
    bool lastIsAnswered;               // else: the connection closes without any answer
    int lastErrorCode;                 // 0 when the last answer is a success
    bool closes;
};

const QString kToken = QStringLiteral("s3gredo-do-token-0123456789abcdefghijklmnopqrstuv");

std::vector<TokenCase> tokenCases() {
    const QByteArray read = requestLine(2, qualified("GetFeriOper"), {""});
    // The batch is put together by hand as one line: trimmed() takes the line ends off the two
    // requests and a single one closes the array. Only the first element carries the token, so the
    // second depends on the first having been handled before it.
    const QByteArray openBatch = "[" + requestLine(1, "Open", {kModule, kToken}).trimmed() + "," +
                                 requestLine(2, "GetFeriOper", {""}).trimmed() + "]\n";
    // The first five cases must end with the connection closed, four of them after error -32003
    // and the notification without any answer. The last three present the right token and must
    // stay open. After Open the next call uses the bare method name; after Authenticate it uses
    // the qualified one.
    return {
        {"CallBeforeToken", {read}, true, -32003, true},
        {"OpenWithoutToken", {requestLine(1, "Open", {kModule})}, true, -32003, true},
        {"OpenWithWrongToken", {requestLine(1, "Open", {kModule, "errado"})}, true, -32003, true},
        {"AuthenticateWithWrongToken",
         {requestLine(1, "Authenticate", {"errado"})},
         true,
         -32003,
         true},
        {"NotificationBeforeToken",
         {notificationLine(qualified("GetFeriOper"), {""})},
         false,
         0,
         true},
        {"OpenWithToken",
         {requestLine(1, "Open", {kModule, kToken}), requestLine(2, "GetFeriOper", {""})},
         true,
         0,
         false},
        {"AuthenticateThenQualifiedCall",
         {requestLine(1, "Authenticate", {kToken}), read},
         true,
         0,
         false},
        {"OpenWithTokenFirstInBatch", {openBatch}, true, 0, false},
    };
}

// ServerTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TokenTest : public ServerTest, public testing::WithParamInterface<TokenCase> {
protected:
    void SetUp() override {
        const QString path = m_folder.filePath("token");
        // The file must exist before the server starts with its path. A failure here is fatal and
        // returns from SetUp() before a server is started.
        ASSERT_TRUE(writeTokenFile(path, kToken, kOwnerOnly));
        startServer(TestBackend::Sqlite, {"--token-file", path});
    }

private:
    QTemporaryDir m_folder;
};

TEST_P(TokenTest, TokenIsRequiredBeforeAnyCall) {
    const TokenCase& input = GetParam();
    RpcClient client(port());
    std::optional<QJsonValue> reply;
    for (const QByteArray& message : input.messages) {
        client.send(message);
        // An expected answer may take up to 10 seconds and returns as soon as it comes. Where none
        // is expected the wait is 500 ms, to keep the silent case short.
        reply = client.readReply(input.lastIsAnswered ? 10000 : 500);
    }
    ASSERT_EQ(reply.has_value(), input.lastIsAnswered);
    // A batch is answered with an array, so its last element is taken: for the Open and
    // GetFeriOper batch, that is the answer to GetFeriOper.
    const QJsonObject last = reply && reply->isArray() ? reply->toArray().last().toObject()
                                                       : reply.value_or(QJsonValue()).toObject();
    if (input.lastIsAnswered) {
        // An answer without "error" reads as code 0 here, so the same comparison covers success
        // and failure.
        EXPECT_EQ(last.value("error").toObject().value("code").toInt(), input.lastErrorCode)
            << QJsonDocument(last).toJson().toStdString();
    }
    // Code 0 alone would also fit an answer with neither error nor result, so successful cases
    // must show the ok status too.
    if (input.lastErrorCode == 0 && input.lastIsAnswered) {
        EXPECT_EQ(last.value("result").toObject().value("status"), kOk);
    }
    // A connection that should close gets up to 5 seconds to do so; one that should stay open is
    // watched for 300 ms, and waitClosed() must then return false.
    EXPECT_EQ(client.waitClosed(input.closes ? 5000 : 300), input.closes);
    // Checked in every case, so neither accepting nor refusing a token may write the right one to
    // the log.
    EXPECT_FALSE(server().Log().contains(kToken));
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenTest, testing::ValuesIn(tokenCases()),
                         [](const testing::TestParamInfo<TokenCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace kov::appserver::test
