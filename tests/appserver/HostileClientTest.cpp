// Clients that behave as an attacker or a broken program would, each against the real server on
// a real database, over plain TCP and over TLS. For each: the server stays up, serves another
// client within a second while the attack goes on, writes nothing it should not, and, where
// answers pile up, holds bounded memory and gives it back once the attackers are gone.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "RawClient.h"
#include "ServerTest.h"
#include "TestRequests.h"
#include "TlsServerOptions.h"
#include "net/DescriptorLimit.h"

namespace kov::appserver::test {
namespace {

constexpr qint64 kMiB = 1024 * 1024;
// Operator 1's days, seeded before each case, so that each read answers a few kilobytes.
constexpr int kSeededDays = 200;
const QString kToken = QStringLiteral("token-dos-testes-hostis-0123456789abcdefghijklmnopqrstuv");
constexpr int kLongBatchClients = 16;
// The receive buffer of a client that never reads.
constexpr int kNotReading = 64 * 1024;
// What an idle TLS connection costs the server under AddressSanitizer (some 110 KiB measured; 72
// KiB in a release build): Qt's TLS socket and OpenSSL's state for it.
constexpr qint64 kTlsConnectionBytes = 128 * 1024;

struct Attack {
    TServerProcess* server = nullptr;
    quint16 port = 0;
    Transport transport = Transport::Tcp;
    QString token;                                    // empty: the server requires none
    std::vector<std::unique_ptr<RawClient>> clients;  // held open until the attack ends

    // A client the attack holds open; with `plain`, one that never starts TLS.
    RawClient& connect(int receiveBufferBytes = 0, bool plain = false) {
        clients.push_back(std::make_unique<RawClient>(port, receiveBufferBytes,
                                                      plain ? Transport::Tcp : transport));
        EXPECT_TRUE(clients.back()->connected());
        return *clients.back();
    }
    std::unique_ptr<RawClient> newClient() const {
        return std::make_unique<RawClient>(port, 0, transport);
    }
    // Waits, at most 20 s, until the server has logged `count` connections as opened.
    void awaitOpened(int count) const {
        const QDeadlineTimer deadline(20000);
        while (server->Log().count(QStringLiteral("opened from")) < count && !deadline.hasExpired())
            QThread::msleep(50);
    }
    // Open, with the token when one is required.
    QByteArray openLine() const {
        return requestLine(1, "Open",
                           token.isEmpty() ? QJsonArray{kModule} : QJsonArray{kModule, token});
    }
};

// Which transports a case runs over. The end of the stream is TCP's own: a TLS socket that reads
// it closes both ways, so the cases of what the server does at a half close are TCP's; a
// handshake that never starts is TLS's.
enum class Over { Both, TcpOnly, TlsOnly };

struct HostileCase {
    std::string name;
    QStringList arguments;  // server options beyond the test defaults
    bool tokenRequired;
    std::function<void(Attack&)> begin;  // starts the attack; the checks run while it holds
    std::function<void(Attack&)> end;    // checks what the attackers saw; may be empty
    int rowsWritten;                     // rows the attack legitimately adds
    qint64 memoryAllowance;              // over the idle figure while it holds; 0: not measured
    Over over = Over::Both;
    QString logged;  // a text the server's log must hold afterwards; empty: none
};

struct HostileRun {
    HostileCase attack;
    Transport transport;
};

void PrintTo(const HostileRun& input, std::ostream* out) {
    *out << input.attack.name << (input.transport == Transport::Tls ? " over TLS" : " over TCP");
}

QByteArray reads(int count, int firstId) {
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += requestLine(firstId + i, qualified("GetFeriOper"), {kOperator1});
    return lines;
}

QByteArray batchOf(int count, const std::function<QByteArray(int)>& line) {
    QByteArrayList members;
    for (int i = 0; i < count; ++i) members.append(line(i).trimmed());
    return '[' + members.join(',') + "]\n";
}

QByteArray insertLine(int id, double day) {
    return requestLine(id, qualified("SetFeriOper"),
                       {changeLog({insertChange(kOperator2, day, "Dia do ataque")})});
}

QList<QJsonValue> parseLines(const QByteArray& bytes) {
    QList<QJsonValue> values;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        values.append(document.isArray() ? QJsonValue(document.array())
                                         : QJsonValue(document.object()));
    }
    return values;
}

int errorCode(const QJsonValue& answer) {
    return answer.toObject().value("error").toObject().value("code").toInt();
}

// What the server sends until it closes, after the client has shut its sending side.
QList<QJsonValue> answersAtEnd(RawClient& client) {
    client.shutDownSending();
    bool closed = false;
    const QByteArray received = client.readUntilClosed(5000, &closed);
    EXPECT_TRUE(closed) << "the server did not close after the end of the stream";
    return parseLines(received);
}

// Over TCP the answers up to the end of the stream; over TLS, which has no half close, the
// first `lines` answers.
QList<QJsonValue> answersOf(const Attack& attack, RawClient& client, int lines) {
    if (attack.transport == Transport::Tcp) return answersAtEnd(client);
    bool closed = false;
    return parseLines(client.readUntilClosed(5000, &closed, lines));
}

void expectClosedUnanswered(Attack& attack) {
    for (const std::unique_ptr<RawClient>& client : attack.clients) {
        bool closed = false;
        EXPECT_EQ(client->readUntilClosed(3000, &closed), QByteArray());
        EXPECT_TRUE(closed) << "a connection outlived its deadline";
    }
}

std::vector<HostileCase> hostileCases() {
    const auto pipelinedThenReset = [](Attack& attack) {
        const QByteArray lines = attack.openLine() + reads(200, 2);
        for (int round = 0; round < 20; ++round) {
            const std::unique_ptr<RawClient> client = attack.newClient();
            client->sendWithin(lines, 1000);
            client->reset();
        }
    };
    // Batches of answers that would take the server past its budget, from clients that are gone
    // by the time they would run.
    const auto batchesThenReset = [](Attack& attack) {
        const QByteArray batch = batchOf(
            200, [](int i) { return requestLine(i, qualified("GetFeriOper"), {kOperator1}); });
        std::vector<std::unique_ptr<RawClient>> storm;
        for (int i = 0; i < 100; ++i) {
            storm.push_back(attack.newClient());
            storm.back()->sendWithin(batch, 1000);
        }
        for (const std::unique_ptr<RawClient>& client : storm) client->reset();
    };
    // Over TCP the server sees the batch and then the reset; over TLS the socket reports the reset
    // itself, often before the batch is decrypted.
    const auto droppedAsGone = [](Attack& attack) {
        if (attack.transport != Transport::Tcp) return;
        EXPECT_TRUE(attack.server->Log().contains(
            "the client is gone; its requests not yet run are dropped"));
    };
    // Batches whose answers together pass the budget and cannot shrink while they wait: the
    // largest are closed with -32005 as their only line, and the others then complete.
    const auto batchesOverTheBudget = [](Attack& attack) {
        const QByteArray batch = batchOf(
            600, [](int i) { return requestLine(i, qualified("GetFeriOper"), {kOperator1}); });
        for (int i = 0; i < 4; ++i) attack.connect(kNotReading).sendWithin(batch, 2000);
    };
    const auto someoneToldOutOfMemory = [](Attack& attack) {
        int outOfMemory = 0;
        int batches = 0;
        for (const std::unique_ptr<RawClient>& client : attack.clients) {
            bool closed = false;
            const QList<QJsonValue> answers =
                parseLines(client->readUntilClosed(20000, &closed, 1));
            ASSERT_EQ(answers.size(), 1);
            if (errorCode(answers.first()) == -32005) ++outOfMemory;
            if (answers.first().toArray().size() == 600) ++batches;
        }
        EXPECT_GE(outOfMemory, 1);
        EXPECT_GE(batches, 1);
        EXPECT_EQ(outOfMemory + batches, 4);
    };
    const auto neverReads = [](Attack& attack) {
        attack.connect(kNotReading).sendWithin(attack.openLine() + reads(100000, 2), 2000);
    };
    const auto longBatches = [](Attack& attack) {
        const QByteArray batch = batchOf(
            1000, [](int i) { return requestLine(i, qualified("GetFeriOper"), {kOperator1}); });
        for (int i = 0; i < kLongBatchClients; ++i)
            attack.connect(kNotReading).sendWithin(attack.openLine() + batch, 2000);
    };
    return {
        {"PipelinedThenReset", {}, false, pipelinedThenReset, {}, 0, 0, Over::Both, {}},
        {"PipelinedThenResetAfterTheToken", {}, true, pipelinedThenReset, {}, 0, 0, Over::Both, {}},
        {"BatchesThenReset",
         {"--max-memory", "32M"},
         false,
         batchesThenReset,
         droppedAsGone,
         0,
         64 * kMiB,
         Over::Both,
         {}},
        {"BatchesOverTheMemoryBudget",
         {"--max-memory", "8M"},
         false,
         batchesOverTheBudget,
         someoneToldOutOfMemory,
         0,
         64 * kMiB,
         Over::Both,
         "evicted by the memory budget"},
        {"NeverReadsItsAnswers",
         {"--max-unsent-bytes", "1048576"},
         false,
         neverReads,
         {},
         0,
         64 * kMiB,
         Over::Both,
         {}},
        // Each client's batch answers about 7 MB, under the default cap of 8 MiB, which the server
        // holds once in the line being sent and, while it writes the line, once more at most.
        // Together they take the server well past 64 MiB, which it must give back afterwards.
        {"LongBatchesNeverRead",
         {},
         false,
         longBatches,
         {},
         0,
         kLongBatchClients * 2 * 8 * kMiB,
         Over::Both,
         {}},
        {"BatchOverTheRequestLimit",
         {},
         false,
         [](Attack& attack) {
             RawClient& client = attack.connect();
             client.sendWithin(batchOf(1001, [](int i) { return insertLine(i, 50000 + i); }), 2000);
             const QList<QJsonValue> answers = answersOf(attack, client, 1);
             ASSERT_EQ(answers.size(), 1);
             EXPECT_EQ(errorCode(answers.at(0)), -32600);
             EXPECT_TRUE(answers.at(0).toObject().value("id").isNull());
         },
         {},
         0,
         0,
         Over::Both,
         {}},
        {"BatchAnswersOverTheCap",
         {"--max-batch-answer-bytes", "65536"},
         false,
         [](Attack& attack) {
             RawClient& client = attack.connect();
             client.sendWithin(
                 batchOf(
                     1000,
                     [](int i) { return requestLine(i, qualified("GetFeriOper"), {kOperator1}); }),
                 2000);
             const QList<QJsonValue> answers = answersOf(attack, client, 1);
             ASSERT_EQ(answers.size(), 1);
             const QJsonArray batch = answers.at(0).toArray();
             ASSERT_EQ(batch.size(), 1000);
             const QJsonObject first = batch.first().toObject();
             EXPECT_EQ(first.value("result")
                           .toObject()
                           .value("packet")
                           .toObject()
                           .value("rows")
                           .toArray()
                           .size(),
                       kSeededDays);
             EXPECT_EQ(errorCode(batch.last()), -32006);
             EXPECT_EQ(batch.last().toObject().value("id").toInt(), 999);
             const qsizetype answered =
                 std::count_if(batch.begin(), batch.end(),
                               [](const QJsonValue& v) { return v.toObject().contains("result"); });
             const qsizetype oneAnswer = QJsonDocument(first).toJson(QJsonDocument::Compact).size();
             EXPECT_LE(answered * oneAnswer, 65536 + oneAnswer);
         },
         {},
         0,
         0,
         Over::Both,
         {}},
        {"ThousandIdleSockets",
         {},
         false,
         [](Attack& attack) {
             DescriptorLimit::raiseTo(4096);
             for (int i = 0; i < 1000; ++i) attack.connect();
             attack.awaitOpened(1000 + 1);  // and the connection that seeded the days
         },
         {},
         0,
         64 * kMiB,
         Over::Both,
         {}},
        {"SlowSenders",
         {"--message-timeout", "1"},
         false,
         [](Attack& attack) {
             const QByteArray line = reads(1, 1);
             for (int i = 0; i < 20; ++i) attack.connect().sendWithin(line.left(10), 1000);
         },
         [](Attack& attack) {
             // A byte every 200 ms does not move the deadline of the message.
             const QByteArray line = reads(1, 1);
             for (qsizetype at = 10; at < 22; ++at) {
                 for (const std::unique_ptr<RawClient>& client : attack.clients)
                     client->sendWithin(line.mid(at, 1), 100);
                 QThread::msleep(200);
             }
             expectClosedUnanswered(attack);
         },
         0,
         0,
         Over::Both,
         {}},
        {"SilentSocketsWithATokenRequired",
         {"--token-timeout", "1"},
         true,
         [](Attack& attack) {
             for (int i = 0; i < 50; ++i) attack.connect();
         },
         expectClosedUnanswered,
         0,
         0,
         Over::Both,
         {}},
        // Without a token required too, a TLS handshake has the token's time limit.
        {"HandshakeNeverStarted",
         {"--token-timeout", "1"},
         false,
         [](Attack& attack) {
             for (int i = 0; i < 50; ++i) attack.connect(0, true);
         },
         expectClosedUnanswered,
         0,
         0,
         Over::TlsOnly,
         "TLS handshake not complete within 1 s"},
        {"GarbageAfterTheLastLineAtTheEndOfTheStream",
         {},
         false,
         [](Attack& attack) {
             RawClient& client = attack.connect();
             client.sendWithin(insertLine(1, 50000) + "lixo sem fim de linha", 1000);
             const QList<QJsonValue> answers = answersAtEnd(client);
             ASSERT_EQ(answers.size(), 2);
             EXPECT_EQ(answers.at(0).toObject().value("result").toObject().value("status"),
                       QJsonObject({{"ok", true}}));
             EXPECT_EQ(errorCode(answers.at(1)), -32700);
         },
         {},
         1,
         0,
         Over::TcpOnly,
         {}},
        {"LastLineWithoutItsLineEnd",
         {},
         false,
         [](Attack& attack) {
             RawClient& client = attack.connect();
             client.sendWithin(reads(2, 1).chopped(1) + "\n42", 1000);
             const QList<QJsonValue> answers = answersAtEnd(client);
             ASSERT_EQ(answers.size(), 3);
             EXPECT_EQ(answers.at(1).toObject().value("id").toInt(), 2);
             EXPECT_EQ(errorCode(answers.at(2)), -32600);
         },
         {},
         0,
         0,
         Over::TcpOnly,
         {}},
    };
}

std::vector<HostileRun> hostileRuns() {
    std::vector<HostileRun> runs;
    for (const HostileCase& attack : hostileCases()) {
        if (attack.over != Over::TlsOnly) runs.push_back({attack, Transport::Tcp});
        if (attack.over != Over::TcpOnly) runs.push_back({attack, Transport::Tls});
    }
    return runs;
}

class HostileClientTest : public ServerTest, public testing::WithParamInterface<HostileRun> {
protected:
    const HostileCase& theCase() const { return GetParam().attack; }
    Transport transport() const { return GetParam().transport; }

    void SetUp() override {
        QStringList arguments = theCase().arguments;
        if (transport() == Transport::Tls) arguments += tlsServerOptions();
        if (theCase().tokenRequired) {
            const QString path = m_folder.filePath("token");
            ASSERT_TRUE(writeTokenFile(path, kToken, kOwnerOnly));
            arguments += QStringList{"--token-file", path};
        }
        if (theCase().memoryAllowance > 0) keepSanitizerQuarantineSmall();
        startServer(TestBackend::Sqlite, arguments);
        if (IsSkipped() || HasFatalFailure()) return;
        QJsonArray days;
        for (int i = 0; i < kSeededDays; ++i)
            days.append(insertChange(kOperator1, ole(2020, 1, 1) + i, "Dia de descanso"));
        seed(days);
    }

    // A well-behaved client: shows the token when needed and reads operator 1's days.
    void expectAnotherClientServedWithinASecond() {
        QElapsedTimer elapsed;
        elapsed.start();
        RpcClient probe(port(), transport());
        if (theCase().tokenRequired) {
            ASSERT_EQ(probe.call("Authenticate", {kToken}), QJsonObject({{"authenticated", true}}));
        }
        const QJsonObject result = probe.call(qualified("GetFeriOper"), {kOperator1}, 9);
        EXPECT_EQ(result.value("status"), QJsonObject({{"ok", true}}))
            << QJsonDocument(result).toJson().toStdString();
        EXPECT_LT(elapsed.elapsed(), 1000) << server().Log().right(3000).toStdString();
    }

    void seed(const QJsonArray& changes) {
        RpcClient client(port(), transport());
        if (theCase().tokenRequired) client.call("Authenticate", {kToken});
        const QJsonObject result = client.call(qualified("SetFeriOper"), {changeLog(changes)});
        ASSERT_EQ(result.value("status"), QJsonObject({{"ok", true}}));
    }

    // The highest resident memory seen over `periodMs`.
    qint64 peakResident(int periodMs) {
        const QDeadlineTimer deadline(periodMs);
        qint64 peak = 0;
        while (!deadline.hasExpired()) {
            peak = std::max(peak, residentBytes(server().Pid()));
            QThread::msleep(50);
        }
        return peak;
    }

    // Waits for the memory to come back within `allowance` of `idle`, for at most `waitMs`.
    qint64 residentWithin(qint64 idle, qint64 allowance, int waitMs) {
        const QDeadlineTimer deadline(waitMs);
        qint64 resident = residentBytes(server().Pid());
        while (resident > idle + allowance && !deadline.hasExpired()) {
            QThread::msleep(200);
            resident = residentBytes(server().Pid());
        }
        return resident;
    }

private:
    QTemporaryDir m_folder;
};

TEST_P(HostileClientTest, ServerStaysUpAndServesTheOthers) {
    const HostileCase& input = theCase();
    const QStringList before = database().rows();
    const qint64 idle = residentBytes(server().Pid());
    ASSERT_GT(idle, 0);
    Attack attack{&server(), port(), transport(), input.tokenRequired ? kToken : QString(), {}};
    input.begin(attack);
    ASSERT_TRUE(server().Running()) << server().Log().toStdString();
    expectAnotherClientServedWithinASecond();
    // A TLS connection costs a fixed amount besides its buffers, which the allocator keeps for the
    // next ones once it has closed.
    const qint64 connectionCost =
        transport() == Transport::Tls ? qint64(attack.clients.size()) * kTlsConnectionBytes : 0;
    if (input.memoryAllowance > 0) {
        const qint64 resident = peakResident(1500);
        EXPECT_LE(resident, idle + input.memoryAllowance + connectionCost)
            << "idle " << idle / kMiB << " MiB, under attack " << resident / kMiB << " MiB";
    }
    if (input.end) input.end(attack);
    attack.clients.clear();
    if (input.memoryAllowance > 0) {
        const qint64 afterwards = 64 * kMiB + connectionCost;
        const qint64 resident = residentWithin(idle, afterwards, 10000);
        EXPECT_LE(resident, idle + afterwards)
            << "idle " << idle / kMiB << " MiB, 10 s after the attack " << resident / kMiB
            << " MiB";
    }
    ASSERT_TRUE(server().Running()) << server().Log().toStdString();
    expectAnotherClientServedWithinASecond();
    EXPECT_EQ(database().rows().size(), before.size() + input.rowsWritten);
    const QString log = server().Log();
    EXPECT_FALSE(log.contains(kToken));
    EXPECT_FALSE(log.contains("Sanitizer")) << log.toStdString();
    EXPECT_FALSE(log.contains("QSocketNotifier")) << log.toStdString();
    if (!input.logged.isEmpty()) {
        EXPECT_TRUE(log.contains(input.logged)) << log.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileClientTest, testing::ValuesIn(hostileRuns()),
                         [](const testing::TestParamInfo<HostileRun>& info) {
                             return info.param.attack.name + (info.param.transport == Transport::Tls
                                                                  ? "OverTls"
                                                                  : "OverTcp");
                         });

}  // namespace
}  // namespace kov::appserver::test
