// The server out of file descriptors, against a real server whose open-file limit is low: new
// clients get the -32005 line at once (none hangs), the server does not spin, and once
// connections close it serves again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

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

// A call on a connection of its own, to its end; false when it was not answered.
bool servedOnce(quint16 port) {
    RawClient client(port);
    const QByteArray line = requestLine(1, qualified("GetFeriOper"), {kOperator1});
    if (client.sendWithin(line, 1000) != line.size()) return false;
    client.shutDownSending();
    bool closed = false;
    return QJsonDocument::fromJson(client.readUntilClosed(5000, &closed))
        .object()
        .contains("result");
}

TEST(OutOfDescriptorsTest, NewClientsAreAnsweredBusyAndTheServerDoesNotSpin) {
    QTemporaryDir folder;
    TServerProcess server({"--database", "sqlite:" + folder.filePath("db.sqlite"),
                           "--create-schema", "--threads", "2"},
                          0, {"prlimit", QStringLiteral("--nofile=%1").arg(kOpenFileLimit), "--"});
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    EXPECT_TRUE(server.Log().contains("new clients get the -32005 answer"))
        << server.Log().toStdString();
    // Once with descriptors to spare, so that the sanitizers' checks of the paths a connection
    // takes are made and kept: a check made for the first time on a process out of descriptors
    // fails on its own (it reads memory through a pipe).
    ASSERT_TRUE(servedOnce(server.Port()));
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RawClient>(server.Port()));
        ASSERT_TRUE(clients.back()->connected());
    }
    QThread::msleep(500);
    const double before = processorSeconds(server.Pid());
    QThread::msleep(1000);
    EXPECT_LT(processorSeconds(server.Pid()) - before, 0.2) << "the server spins";

    int busy = 0;
    for (int i = kOpenFileLimit; i < kClients; ++i) {
        bool closed = false;
        const QByteArray answer = clients[std::size_t(i)]->readUntilClosed(1000, &closed);
        const QJsonObject error =
            QJsonDocument::fromJson(answer).object().value("error").toObject();
        if (closed && error.value("code").toInt() == -32005) ++busy;
    }
    EXPECT_EQ(busy, kClients - kOpenFileLimit);

    clients.erase(clients.begin(), clients.begin() + 40);
    QThread::msleep(300);
    EXPECT_TRUE(servedOnce(server.Port())) << server.Log().toStdString();
    const QString log = server.Log();
    EXPECT_TRUE(log.contains("out of file descriptors")) << log.toStdString();
    EXPECT_FALSE(log.contains("runtime error")) << log.toStdString();
}

}  // namespace
}  // namespace kov::appserver::test
