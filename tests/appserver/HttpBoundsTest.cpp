// The HTTP port under the server's memory budget and over TLS, against the real server, over TCP
// and over TLS: a client that never reads its answers is held back and closed, and what it holds
// shows in the budget's gauges of the metrics page; over the budget, the connection holding the
// most is closed, and small ones are answered 503; a TLS handshake that never comes is closed at
// the JSON-RPC port's deadline.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "HttpClient.h"
#include "MetricsPage.h"
#include "RawClient.h"
#include "ServerTest.h"
#include "TlsServerOptions.h"
#include "net/DescriptorLimit.h"

namespace kov::appserver::test {
namespace {

using namespace kov::test;

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
// The receive buffer of a client that never reads.
constexpr int kNotReading = 64 * 1024;
// Requests for the metrics page (some kilobytes each) that a client sends without reading.
constexpr int kPipelined = 40000;
const QByteArray kUsed = "kov_memory_budget_used_bytes{}";
const QByteArray kLimit = "kov_memory_budget_limit_bytes{}";
const QByteArray kHttpBuffered = "kov_http_buffered_bytes{}";

const char* transportName(Transport transport) {
    return transport == Transport::Tls ? "Tls" : "Tcp";
}

class HttpBoundsTest : public ServerTest {
protected:
    void start(Transport transport, const QStringList& extra) {
        m_transport = transport;
        QStringList arguments = QStringList{"--http-listen", "127.0.0.1:0"} + extra;
        if (transport == Transport::Tls) arguments += tlsServerOptions();
        keepSanitizerQuarantineSmall();
        startServer(TestBackend::Sqlite, arguments);
        if (IsSkipped() || HasFatalFailure()) return;
        m_http = server().HttpPort();
        ASSERT_NE(m_http, 0) << server().Log().toStdString();
    }

    // One request on a connection of its own, over the server's transport.
    HttpReply get(const QByteArray& target) const {
        RawClient client(m_http, 0, m_transport);
        client.sendWithin(httpRequest(target), 2000);
        bool closed = false;
        return parseHttpReply(client.readUntilClosed(10000, &closed));
    }
    QMap<QString, double> samples() const { return metricSamples(get("/metrics")); }
    // Scrapes until `done` holds of the samples, for at most `timeoutMs`; the last samples.
    QMap<QString, double> samplesUntil(
        const std::function<bool(const QMap<QString, double>&)>& done, int timeoutMs) const {
        const QDeadlineTimer deadline(timeoutMs);
        QMap<QString, double> now = samples();
        while (!done(now) && !deadline.hasExpired()) {
            QThread::msleep(100);
            now = samples();
        }
        return now;
    }

    // A client that asks for the metrics page `requests` times in one go and reads nothing.
    std::unique_ptr<RawClient> neverReading(int requests) const {
        auto client = std::make_unique<RawClient>(m_http, kNotReading, m_transport);
        EXPECT_TRUE(client->connected());
        QByteArray pipelined;
        for (int i = 0; i < requests; ++i) pipelined += "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n";
        client->sendWithin(pipelined, 1000);
        return client;
    }

    Transport m_transport = Transport::Tcp;
    quint16 m_http = 0;
};

class HttpBudgetTest : public HttpBoundsTest, public testing::WithParamInterface<Transport> {};

// Held back by the bound on unsent answers (over TLS the encrypted ones count), cut after the
// message timeout; the gauges show what it held while it held it, and nothing once it is gone.
TEST_P(HttpBudgetTest, AClientThatNeverReadsIsBoundedShownInTheGaugesAndClosed) {
    start(GetParam(),
          {"--max-unsent-bytes", "1048576", "--message-timeout", "3", "--max-memory", "64M"});
    if (IsSkipped() || HasFatalFailure()) return;
    const qint64 idle = residentBytes(server().Pid());
    const QMap<QString, double> before = samples();
    EXPECT_EQ(before.value(kLimit), 64.0 * kMiB);
    EXPECT_LT(before.value(kUsed), 64.0 * kKiB);

    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<RawClient> client = neverReading(kPipelined);
    const QMap<QString, double> holding = samplesUntil(
        [](const QMap<QString, double>& now) { return now.value(kUsed) >= 1.0 * kMiB; }, 3000);
    EXPECT_GE(holding.value(kUsed), 1.0 * kMiB);
    EXPECT_LE(holding.value(kUsed), 2.0 * kMiB) << "the bound is 1 MiB and one answer";
    EXPECT_GE(holding.value(kHttpBuffered), 1.0 * kMiB);
    EXPECT_LE(residentBytes(server().Pid()), idle + 64 * kMiB);
    EXPECT_EQ(get("/healthz").status, 200) << "another client is served meanwhile";

    EXPECT_TRUE(server().WaitForLog("closed: answers not read within 3 s", 10000))
        << server().Log().toStdString();
    EXPECT_GE(clock.elapsed(), 3000);
    const QMap<QString, double> after = samplesUntil(
        [](const QMap<QString, double>& now) { return now.value(kUsed) < 64.0 * kKiB; }, 3000);
    EXPECT_LT(after.value(kUsed), 64.0 * kKiB);
    EXPECT_LT(after.value(kHttpBuffered), 64.0 * kKiB);
    bool closed = false;
    client->readUntilClosed(10000, &closed);
    EXPECT_TRUE(closed);
}

// With answers on their way nothing can follow them: the client is closed, well before the
// message timeout, and the server serves again.
TEST_P(HttpBudgetTest, OverTheBudgetTheClientHoldingTheMostIsClosed) {
    start(GetParam(), {"--max-memory", "8M", "--max-unsent-bytes", "67108864"});
    if (IsSkipped() || HasFatalFailure()) return;
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<RawClient> client = neverReading(kPipelined);
    EXPECT_TRUE(server().WaitForLog("evicted by the memory budget", 10000))
        << server().Log().toStdString();
    EXPECT_LT(clock.elapsed(), 10000) << "closed by the budget, not by the message timeout";
    EXPECT_TRUE(server().Log().contains("http connection")) << server().Log().toStdString();
    bool closed = false;
    client->readUntilClosed(10000, &closed);
    EXPECT_TRUE(closed);
    const QMap<QString, double> after = samplesUntil(
        [](const QMap<QString, double>& now) { return now.value(kUsed) < 64.0 * kKiB; }, 3000);
    EXPECT_LT(after.value(kUsed), 64.0 * kKiB);
    EXPECT_EQ(get("/healthz").status, 200);
}

INSTANTIATE_TEST_SUITE_P(Transports, HttpBudgetTest,
                         testing::Values(Transport::Tcp, Transport::Tls),
                         [](const testing::TestParamInfo<Transport>& info) {
                             return std::string(transportName(info.param));
                         });

// Many connections each holding part of a request pass the budget together; those closed to get
// back under it have no answer on its way, so each is told why. (Over TCP: the TLS connections'
// handshakes alone would take longer than the test should.)
TEST_F(HttpBoundsTest, SmallHoldersClosedOverTheBudgetAreAnswered503) {
    constexpr int kHolders = 640;
    start(Transport::Tcp, {"--max-memory", "8M"});
    if (IsSkipped() || HasFatalFailure()) return;
    DescriptorLimit::raiseTo(4096);
    const QByteArray partial = "GET /healthz HTTP/1.1\r\nX-Fill: " + QByteArray(14 * kKiB, 'a');
    std::vector<std::unique_ptr<RawClient>> holders;
    for (int i = 0; i < kHolders; ++i) {
        holders.push_back(std::make_unique<RawClient>(m_http, 0, m_transport));
        ASSERT_TRUE(holders.back()->connected());
        holders.back()->sendWithin(partial, 1000);
    }
    EXPECT_TRUE(server().WaitForLog("evicted by the memory budget", 10000))
        << server().Log().right(3000).toStdString();
    QThread::msleep(500);  // for the answers to arrive
    int told = 0;
    for (const std::unique_ptr<RawClient>& holder : holders) {
        bool closed = false;
        const HttpReply reply = parseHttpReply(holder->readUntilClosed(1, &closed));
        if (reply.status == 0) continue;
        EXPECT_EQ(reply.status, 503);
        EXPECT_EQ(reply.body, "servidor ocupado: a memória para respostas pendentes se esgotou\n");
        EXPECT_EQ(reply.header("Retry-After"), "1");
        ++told;
    }
    EXPECT_GE(told, 1);
    EXPECT_LT(told, kHolders / 4) << "only as many as it takes to get back under the budget";
    holders.clear();
    EXPECT_EQ(get("/healthz").status, 200);
}

// The JSON-RPC port's deadline, the token's time limit, though no token is required; a client
// whose handshake is done is not held to it.
TEST_F(HttpBoundsTest, AStalledHandshakeIsClosedAtTheDeadline) {
    start(Transport::Tls, {"--token-timeout", "1", "--message-timeout", "30"});
    if (IsSkipped() || HasFatalFailure()) return;
    RawClient done(m_http, 0, Transport::Tls);
    ASSERT_TRUE(done.connected());
    QElapsedTimer clock;
    clock.start();
    RawClient silent(m_http, 0, Transport::Tcp);
    ASSERT_TRUE(silent.connected());
    bool closed = false;
    EXPECT_EQ(silent.readUntilClosed(10000, &closed), QByteArray());
    EXPECT_TRUE(closed);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000) << "long before the message timeout";
    EXPECT_TRUE(server().Log().contains("closed: TLS handshake not complete within 1 s"))
        << server().Log().toStdString();

    QThread::msleep(1000);
    done.sendWithin(httpRequest("/healthz"), 2000);
    const HttpReply reply = parseHttpReply(done.readUntilClosed(10000, &closed));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok\n");
}

}  // namespace
}  // namespace kov::appserver::test
