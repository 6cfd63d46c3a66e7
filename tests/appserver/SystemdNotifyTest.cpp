// Readiness for systemd (Type=notify): the real server, given a notification socket as systemd
// gives one, says READY=1 only once its database is open and its port listening, STOPPING=1 on
// SIGTERM, and nothing when the database cannot be opened.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include "RpcClient.h"
#include "ServerProcess.h"
#include "ServerRun.h"
#include "TestDatabase.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

// A datagram socket bound in a temporary folder, named in NOTIFY_SOCKET while it lives, so that
// the servers the test starts inherit it.
class NotifySocket {
public:
    NotifySocket() {
        m_path = m_folder.filePath(QStringLiteral("notify")).toLocal8Bit();
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ::strncpy(address.sun_path, m_path.constData(), sizeof(address.sun_path) - 1);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        qputenv("NOTIFY_SOCKET", m_path);
    }
    ~NotifySocket() {
        qunsetenv("NOTIFY_SOCKET");
        ::close(m_fd);
    }
    bool bound() const { return m_bound; }

    // The next message, empty when none came in time.
    QByteArray next(int timeoutMs) {
        pollfd waiting{m_fd, POLLIN, 0};
        if (::poll(&waiting, 1, timeoutMs) != 1) return {};
        char buffer[4096];
        const ssize_t size = ::recv(m_fd, buffer, sizeof(buffer), 0);
        return size > 0 ? QByteArray(buffer, int(size)) : QByteArray();
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
    int m_fd = -1;
    bool m_bound = false;
};

TEST(SystemdNotifyTest, ReadyAfterTheDatabaseIsOpenAndStoppingOnSigterm) {
    NotifySocket notify;
    ASSERT_TRUE(notify.bound());
    QTemporaryDir folder;
    TServerProcess server(
        {"--database", "sqlite:" + folder.filePath("kov13000.sqlite"), "--create-schema"});
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    const QByteArray ready = notify.next(10000);
    EXPECT_TRUE(ready.startsWith("READY=1\n")) << ready.toStdString();
    EXPECT_TRUE(ready.contains("STATUS=")) << ready.toStdString();
    int exitCode = -1;
    ASSERT_TRUE(server.Terminate(&exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(notify.next(5000), QByteArray("STOPPING=1"));
}

TEST(SystemdNotifyTest, NoReadinessWhenTheDatabaseCannotBeOpened) {
    NotifySocket notify;
    ASSERT_TRUE(notify.bound());
    QTemporaryDir folder;
    QFile blocker(folder.filePath("arquivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The database's folder would have to be inside a plain file.
    const ServerRun run =
        runServerToEnd({"--port", "0", "--database",
                        "sqlite:" + folder.filePath("arquivo/x.sqlite"), "--create-schema"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(notify.next(200), QByteArray());
}

// The messages that come within `milliseconds`.
QByteArrayList collect(NotifySocket& notify, int milliseconds) {
    QByteArrayList messages;
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        const QByteArray message = notify.next(int(qMax<qint64>(1, deadline.remainingTime())));
        if (!message.isEmpty()) messages << message;
    }
    return messages;
}

// WATCHDOG_USEC as systemd sets it for WatchdogSec=: pings at half the interval, and none while
// the only I/O thread is stuck in a save that waits for another process's write lock.
TEST(SystemdNotifyTest, WatchdogPingsWhileTheIoThreadsTurnAndStopsWhileOneIsStuck) {
    NotifySocket notify;
    ASSERT_TRUE(notify.bound());
    qputenv("WATCHDOG_USEC", "400000");
    QString skipReason;
    std::unique_ptr<TestDatabase> database = TestDatabase::create(TestBackend::Sqlite, &skipReason);
    ASSERT_TRUE(database) << skipReason.toStdString();
    TServerProcess server({"--database", database->uri(), "--create-schema", "--threads", "1",
                           "--lock-wait-ms", "3000"});
    qunsetenv("WATCHDOG_USEC");
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    EXPECT_GE(collect(notify, 1000).count("WATCHDOG=1"), 3);

    database->holdWriteLock();
    RpcClient client(server.Port());
    client.send(requestLine(1, qualified("SetFeriOper"),
                            {changeLog({insertChange(kOperator1, ole(2024, 12, 25), "Natal")})}));
    ASSERT_TRUE(server.WaitForLog("has not turned within the watchdog interval", 3000))
        << server.Log().toStdString();
    while (!notify.next(0).isEmpty()) {
    }  // the pings sent before the thread was stuck
    EXPECT_EQ(collect(notify, 1000).count("WATCHDOG=1"), 0) << server.Log().toStdString();
    database->releaseWriteLock();
    EXPECT_TRUE(client.readReply().has_value());
    EXPECT_GE(collect(notify, 1000).count("WATCHDOG=1"), 3);
}

}  // namespace
}  // namespace kov::appserver::test
