// The server out of file descriptors, against a real server whose open-file limit is low: new
// clients get the -32005 line (on the HTTP port, a 503) at once (none hangs), the server does not
// spin, and once connections close it serves again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "HttpClient.h"
#include "RawClient.h"
#include "ServerProcess.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

constexpr int kOpenFileLimit = 128;
constexpr int kClients = 160;

// User and system time of process `pid`, in seconds.
double processorSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
    return (fields.value(12).toDouble() + fields.value(13).toDouble()) /
           double(sysconf(_SC_CLK_TCK));
}

// One port's side of the test: what a client sends for one answer, and how it reads the answer.
struct Port {
    std::string name;
    bool http;
    QByteArray request;
    // Whether the answer is a served one, and whether it says the server is out of descriptors.
    std::function<bool(const QByteArray&)> served;
    std::function<bool(const QByteArray&)> busy;
};

void PrintTo(const Port& port, std::ostream* out) {
    *out << port.name;
}

std::vector<Port> ports() {
    return {
        {"JsonRpc", false, requestLine(1, qualified("GetFeriOper"), {kOperator1}),
         [](const QByteArray& answer) {
             return QJsonDocument::fromJson(answer).object().contains("result");
         },
         [](const QByteArray& answer) {
             return QJsonDocument::fromJson(answer)
                        .object()
                        .value("error")
                        .toObject()
                        .value("code")
                        .toInt() == -32005;
         }},
        {"Http", true, kov::test::httpRequest("/healthz"),
         [](const QByteArray& answer) { return kov::test::parseHttpReply(answer).status == 200; },
         [](const QByteArray& answer) {
             const kov::test::HttpReply reply = kov::test::parseHttpReply(answer);
             return reply.status == 503 &&
                    reply.body == "servidor ocupado: limite de arquivos abertos atingido\n";
         }},
    };
}

// What one server out of descriptors did.
struct Observed {
    bool listening = false;
    bool warnedAtStart = false;
    bool servedBefore = false;
    bool allConnected = true;
    double spinSeconds = 0;
    int busy = 0;
    bool servedAfter = false;
    QString log;
};

// UndefinedBehaviorSanitizer checks an object's dynamic type, when its cache misses, by reading
// the object's memory through a pipe of its own; out of descriptors that pipe cannot be made, and
// it reports the object's type as invalid with memory that "cannot be printed" and ends the
// process. That report is the sanitizer's, not the server's: any other stays a failure.
bool sanitizerOutOfDescriptors(const QString& log) {
    return log.contains("note: object has invalid vptr\n<memory cannot be printed>");
}

class OutOfDescriptorsTest : public testing::TestWithParam<Port> {
protected:
    // One request on a connection of its own, to its end; false when it was not served.
    bool servedOnce(quint16 port) const {
        RawClient client(port);
        if (client.sendWithin(GetParam().request, 1000) != GetParam().request.size()) return false;
        client.shutDownSending();
        bool closed = false;
        return GetParam().served(client.readUntilClosed(5000, &closed));
    }

    Observed observe() const {
        Observed seen;
        QTemporaryDir folder;
        QStringList arguments{"--database", "sqlite:" + folder.filePath("db.sqlite"),
                              "--create-schema", "--threads", "2"};
        if (GetParam().http) arguments += QStringList{"--http-listen", "127.0.0.1:0"};
        TServerProcess server(arguments, 0,
                              {"prlimit", QStringLiteral("--nofile=%1").arg(kOpenFileLimit), "--"});
        seen.listening = server.Listening();
        if (!seen.listening) {
            seen.log = server.Log();
            return seen;
        }
        const quint16 port = GetParam().http ? server.HttpPort() : server.Port();
        seen.warnedAtStart = server.Log().contains("new clients get the -32005 answer");
        // Once with descriptors to spare, so that what a connection's first call sets up is set
        // up (and the sanitizers' checks of that path are made and cached).
        seen.servedBefore = servedOnce(port);
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<RawClient>(port));
            seen.allConnected = seen.allConnected && clients.back()->connected();
        }
        QThread::msleep(500);
        const double before = processorSeconds(server.Pid());
        QThread::msleep(1000);
        seen.spinSeconds = processorSeconds(server.Pid()) - before;
        for (int i = kOpenFileLimit; i < kClients; ++i) {
            bool closed = false;
            const QByteArray answer = clients[std::size_t(i)]->readUntilClosed(1000, &closed);
            if (closed && GetParam().busy(answer)) ++seen.busy;
        }
        clients.erase(clients.begin(), clients.begin() + 40);
        QThread::msleep(300);
        seen.servedAfter = servedOnce(port);
        seen.log = server.Log();
        return seen;
    }
};

TEST_P(OutOfDescriptorsTest, NewClientsAreAnsweredBusyAndTheServerDoesNotSpin) {
    Observed seen = observe();
    // The sanitizer's own failure (about one run in a hundred under load) is run again once.
    if (sanitizerOutOfDescriptors(seen.log)) seen = observe();
    ASSERT_TRUE(seen.listening) << seen.log.toStdString();
    EXPECT_TRUE(seen.warnedAtStart) << seen.log.toStdString();
    ASSERT_TRUE(seen.servedBefore) << seen.log.toStdString();
    EXPECT_TRUE(seen.allConnected);
    EXPECT_LT(seen.spinSeconds, 0.2) << "the server spins";
    EXPECT_EQ(seen.busy, kClients - kOpenFileLimit);
    EXPECT_TRUE(seen.servedAfter) << seen.log.toStdString();
    EXPECT_TRUE(seen.log.contains("out of file descriptors")) << seen.log.toStdString();
    EXPECT_FALSE(seen.log.contains("runtime error")) << seen.log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ports, OutOfDescriptorsTest, testing::ValuesIn(ports()),
                         [](const testing::TestParamInfo<Port>& info) { return info.param.name; });

}  // namespace
}  // namespace kov::appserver::test
