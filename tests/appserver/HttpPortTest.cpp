// The server's HTTP port: health and readiness for load balancers, the metrics page read by
// prometheus_client's own parser, and the JSON-RPC port's bounds on HTTP connections (one
// connection limit for both ports, request and idle deadlines, header size, no bodies).
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

#include "HttpClient.h"
#include "MetricsPage.h"
#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

using namespace kov::test;

// Port 0 lets the system pick a free port, so test servers never collide; the port picked is read
// back with HttpPort().
const QStringList kHttp{"--http-listen", "127.0.0.1:0"};

// Runs each test once per database backend. The HTTP port is known only after start(), which the
// test body calls itself so that it can choose the server's options.
class HttpPortTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    // A skip or a failed ASSERT in here returns only from this method, so the test has to look at
    // IsSkipped() itself before it goes on.
    void start(const QStringList& extra = {}) {
        startServer(GetParam(), kHttp + extra);
        if (IsSkipped() || HasFatalFailure()) return;
        m_http = server().HttpPort();
        ASSERT_NE(m_http, 0) << server().Log().toStdString();
    }

    // A scrape is itself an HTTP request on a connection, so calling this moves the HTTP samples
    // that it reads. Keys have the form name{label=value,...}, with empty braces for a sample
    // without labels.
    QMap<QString, double> samples() { return metricSamples(httpGet(m_http, "/metrics")); }

    quint16 m_http = 0;
};

TEST_P(HttpPortTest, HealthAndReadinessAnswerOneLineAndOtherPathsAndMethodsAreRefused) {
    start();
    if (IsSkipped()) return;
    struct Case {
        QByteArray method;
        QByteArray target;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"GET", "/healthz", 200, "ok\n"},
        {"GET", "/readyz", 200, "pronto\n"},
        {"HEAD", "/healthz", 200, ""},
        {"GET", "/", 404, "não encontrado\n"},
        {"GET", "/calendario/", 404, "não encontrado\n"},
        {"DELETE", "/healthz", 405, "só GET e HEAD\n"},
    };
    for (const Case& c : cases) {
        const HttpReply reply = httpGet(m_http, c.target, {}, c.method);
        EXPECT_EQ(reply.status, c.status)
            << c.method.toStdString() << ' ' << c.target.toStdString();
        EXPECT_EQ(reply.body, c.body) << c.target.toStdString();
    }
    // HEAD sends no body but gives the length the GET answer would have: "ok\n" is 3 bytes.
    EXPECT_EQ(httpGet(m_http, "/healthz", {}, "HEAD").header("Content-Length"), "3");
    EXPECT_EQ(httpGet(m_http, "/healthz", {}, "POST").header("Allow"), "GET, HEAD");
}

TEST_P(HttpPortTest, ReadinessFailsWhileTheSchemaIsNotTheServers) {
    start();
    if (IsSkipped()) return;
    // The version is changed under a running server, so readiness has to look at the database when
    // asked; an answer remembered from startup would stay 200 here, or stay 503 after the version
    // is put back.
    database().exec("UPDATE SCHEMA_VERSION SET VERSION = 99");
    const HttpReply stale = httpGet(m_http, "/readyz");
    EXPECT_EQ(stale.status, 503);
    EXPECT_EQ(stale.body, "o esquema do banco está na versão 99; este servidor usa a versão 4\n");
    EXPECT_EQ(httpGet(m_http, "/healthz").status, 200) << "the process still serves";
    // The 4 here and the one in the expected message both have to follow the server's schema
    // version when that changes.
    database().exec("UPDATE SCHEMA_VERSION SET VERSION = 4");
    EXPECT_EQ(httpGet(m_http, "/readyz").status, 200);
}

TEST_P(HttpPortTest, TheMetricsPageParsesAndMovesWithEveryCall) {
    start();
    if (IsSkipped()) return;
    const QMap<QString, double> before = samples();
    // qVersion() is the Qt version this test runs with, so the server must run with the same one
    // for the key to be found.
    EXPECT_EQ(
        before.value("kov_build_info{qt=" + QString::fromLatin1(qVersion()) + ",version=1.0}"), 1.0)
        << QStringList(before.keys()).join('\n').toStdString();
    {
        // The block ends the client's connection, which lets the count of open RPC connections
        // fall to 0 further down.
        RpcClient client(port());
        EXPECT_TRUE(client.call(qualified("GetFeriOper"), {kOperator1}).contains("status"));
        EXPECT_TRUE(client.call(qualified("GetFeriOper"), {kOperator1}).contains("status"));
        // The name sent is not used as a label: the call is counted under method=unknown.
        EXPECT_TRUE(client.call(qualified("NoSuchMethod"), {}).contains("error"));
        // This call is answered with a status, not an error, yet counts as outcome=failure. With
        // the two good calls above, GetFeriOper has 2 ok and 1 failure, hence 3 timed calls.
        EXPECT_TRUE(client.call(qualified("GetFeriOper"), {"12"}).contains("status"));
    }
    save({insertChange(kOperator1, ole(2024, 12, 25), "Natal")});
    // The server counts a connection out once it has seen the client close it.
    QMap<QString, double> after = samples();
    // If the count has not reached 0 within 5 seconds the loop gives up, and the check for 0 open
    // RPC connections below reports it.
    for (QDeadlineTimer deadline(5000);
         after.value("kov_connections_open{port=rpc}") > 0 && !deadline.hasExpired();)
        after = samples();
    // Compares two scrapes, so that only what happened between them counts. A sample missing from
    // a page reads as 0.
    const auto moved = [&](const QString& sample) {
        return after.value(sample) - before.value(sample);
    };
    EXPECT_EQ(moved("kov_rpc_calls_total{method=GetFeriOper,outcome=ok}"), 2);
    EXPECT_EQ(moved("kov_rpc_calls_total{method=GetFeriOper,outcome=failure}"), 1);
    EXPECT_EQ(moved("kov_rpc_calls_total{method=unknown,outcome=error}"), 1);
    EXPECT_EQ(moved("kov_rpc_calls_total{method=SetFeriOper,outcome=ok}"), 1);
    EXPECT_EQ(moved("kov_rpc_call_duration_seconds_count{method=GetFeriOper}"), 3);
    // Histogram buckets are cumulative, so the +Inf bucket has to equal the count of calls.
    EXPECT_EQ(moved("kov_rpc_call_duration_seconds_bucket{le=+Inf,method=GetFeriOper}"), 3);
    EXPECT_GT(moved("kov_rpc_call_duration_seconds_sum{method=GetFeriOper}"), 0);
    // A lower bound only, because the wait above scrapes a varying number of times.
    EXPECT_GE(moved("kov_http_requests_total{code=200,route=metrics}"), 1);
    EXPECT_GE(after.value("kov_connections_open{port=http}"), 1) << "the scrape's own";
    EXPECT_EQ(after.value("kov_connections_open{port=rpc}"), 0);
    EXPECT_TRUE(after.contains("kov_http_buffered_bytes{}"));
    EXPECT_TRUE(after.contains("kov_memory_budget_used_bytes{}"));
    EXPECT_GE(after.value("kov_memory_budget_limit_bytes{}"), 256.0 * 1024 * 1024)
        << "the default budget";
    EXPECT_TRUE(after.contains("kov_database_errors_total{kind=lost}"));
    EXPECT_TRUE(after.contains("kov_database_reconnects_total{}"));
    EXPECT_TRUE(after.contains("kov_idempotent_repeats_total{}"));
}

TEST_P(HttpPortTest, BothPortsShareOneConnectionLimit) {
    start({"--max-connections", "1"});
    if (IsSkipped()) return;
    {
        RpcClient holder(port());
        // The answered call proves that the server has taken the connection in and that it holds
        // the only place; a connection merely opened might not be counted yet.
        ASSERT_TRUE(holder.call(qualified("GetFeriOper"), {kOperator1}).contains("status"));
        const HttpReply refused = httpGet(m_http, "/healthz");
        EXPECT_EQ(refused.status, 503);
        EXPECT_EQ(refused.header("Retry-After"), "1");
    }
    // The holder's place is given back once its thread has seen it close.
    const QDeadlineTimer deadline(5000);
    HttpReply page;
    // The scrape needs the one place too, so it is refused until the holder's is free. These
    // refusals may add to the count, which is why at least 1 is expected.
    while ((page = httpGet(m_http, "/metrics")).status != 200 && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_GE(metricSamples(page).value("kov_connections_refused_total{port=http,reason=limit}"),
              1);
}

// A request that is not whole in time gets 408; one that carries a body, 413; a header over the
// bound, 431; each closes its connection. A connection idle between requests is closed too.
TEST_P(HttpPortTest, RequestsObeyTheDeadlinesAndSizeBoundsOfTheJsonRpcPort) {
    start({"--message-timeout", "1"});
    if (IsSkipped()) return;
    // The field comes to 20010 bytes: 8 for the name and separator, 20000 of filling and 2 for the
    // line end.
    const QByteArray longField = "X-Long: " + QByteArray(20000, 'a') + "\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        int status;
    };
    // The first case lacks the blank line that ends a header, so only the 1 second deadline can
    // end it. The others are refused for what they contain.
    const Case cases[] = {
        {"half a request", "GET /healthz HTTP/1.1\r\nHost: x\r\n", 408},
        {"a body", "POST /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nabcde", 413},
        {"a chunked body",
         "POST /healthz HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n",
         413},
        {"a long header", "GET /healthz HTTP/1.1\r\nHost: x\r\n" + longField + "\r\n", 431},
        {"not HTTP", "HELLO\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        // Each case needs a connection of its own, since the server closes it after the refusal.
        HttpConnectionClient client(m_http);
        client.send(c.bytes);
        EXPECT_EQ(client.read(5000).status, c.status) << c.what;
        EXPECT_TRUE(client.waitClosed(5000)) << c.what;
    }
    HttpConnectionClient idle(m_http);
    idle.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(idle.read().status, 200);
    EXPECT_TRUE(idle.waitClosed(5000)) << "idle past the message timeout";
}

// The HTTP port has an I/O thread of its own: with the only JSON-RPC thread held in a save that
// waits for another process's lock, health checks and the metrics are still answered at once.
TEST_P(HttpPortTest, AnswersWhileTheJsonRpcThreadIsHeldInACall) {
    // The lock wait of 5000 ms has to outlast the checks made while the lock is held, which take
    // about 1.4 seconds at most when they pass: 300 + 1000 + 100 ms.
    start({"--threads", "1", "--lock-wait-ms", "5000"});
    if (IsSkipped()) return;
    // The lock has to be held before the save is sent, or the save could finish at once and leave
    // the thread free.
    database().holdWriteLock();
    RpcClient client(port());
    // Sent without waiting for the reply, which cannot come until this same test releases the
    // lock.
    client.send(requestLine(1, qualified("SetFeriOper"),
                            {changeLog({insertChange(kOperator1, ole(2024, 12, 25), "Natal")})}));
    QThread::msleep(300);  // the save is waiting for the lock
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(httpGet(m_http, "/healthz").status, 200);
    EXPECT_EQ(httpGet(m_http, "/metrics").status, 200);
    EXPECT_LT(clock.elapsed(), 1000);
    // Without this the quick answers would prove nothing, as the JSON-RPC thread might have been
    // free all along.
    EXPECT_FALSE(client.readReply(100).has_value()) << "the save still waits";
    database().releaseWriteLock();
    EXPECT_TRUE(client.readReply().has_value());
}

// Pipelined requests are answered in order on one kept-alive connection.
TEST_P(HttpPortTest, PipelinedRequestsAreAnsweredInOrder) {
    start();
    if (IsSkipped()) return;
    HttpConnectionClient client(m_http);
    // All three requests go out in one send, before any answer is read. The unknown path in the
    // middle shows that a 404 does not end the connection.
    client.send(
        "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\nGET /nada HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /readyz HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(client.read().body, "ok\n");
    EXPECT_EQ(client.read().status, 404);
    const HttpReply last = client.read();
    EXPECT_EQ(last.body, "pronto\n");
    EXPECT_EQ(last.header("Connection"), "keep-alive");
    EXPECT_TRUE(client.isConnected());
}

INSTANTIATE_TEST_SUITE_P(Backends, HttpPortTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         backendParamName);

}  // namespace
}  // namespace kov::appserver::test
