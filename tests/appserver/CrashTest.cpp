// The server killed at the worst moments: right after a commit and before its answer (the
// lost-answer case that idempotency keys mend), and with SIGKILL while 64 clients save.
#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QThread>
#include <atomic>
#include <csignal>
#include <thread>

#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

// Ends the server process abruptly and then checks what the database holds by reading it directly,
// without the server. The two tests with keyed saves also start a second server on the same
// database and send the very same parameters again, expecting the usual answer and unchanged rows.
// The load test instead runs one thread per client, each with a shared counter of acknowledged
// saves, and compares those counters with the stored days after the kill.
class CrashTest : public ServerTest, public testing::WithParamInterface<TestBackend> {};

#ifdef KOV_TEST_HOOKS
TEST_P(CrashTest, AnIdempotentSaveRepeatedAfterTheServerDiedIsAppliedOnce) {
    startServer(GetParam(), {"--test-exit-after-commit", "1"});
    if (IsSkipped() || HasFatalFailure()) return;
    // Kept in one variable so that the repeat after the restart is identical, key included.
    const QJsonArray params{changeLog({insertChange(kOperator1, ole(2025, 12, 25), "Natal"),
                                       insertChange(kOperator1, ole(2025, 12, 26), "Ponte")}),
                            QString("b1946ac9-2a8e-4d4f-9c1e-6f2f0b7b5a11")};
    {
        RpcClient client(port());
        client.send(requestLine(1, qualified("SetFeriOper"), params));
        EXPECT_FALSE(client.readReply(5000)) << "the server answered before it died";
    }
    int exitCode = -1;
    // The process must be gone before the rows are read and a second server opens the same
    // database.
    server().WaitForExit(&exitCode);
    // Both days are stored although the client never got an answer, which is just the case where
    // it would send the save again.
    const QStringList committed = database().rows();
    EXPECT_EQ(committed.size(), 2);

    // Started without the exit option, so this server lives on after its commits.
    TServerProcess restarted(databaseArguments());
    ASSERT_TRUE(restarted.Listening()) << restarted.Log().toStdString();
    RpcClient client(restarted.Port());
    // The repeat gets the plain success answer that the first attempt should have received.
    EXPECT_EQ(client.call(qualified("SetFeriOper"), params),
              QJsonObject({{"status", QJsonObject{{"ok", true}}}}));
    EXPECT_EQ(database().rows(), committed);
}
#endif

TEST_P(CrashTest, AKeyedSaveRepeatedAfterASigkillAndRestartIsNotAppliedAgain) {
    startServer(GetParam());
    if (IsSkipped() || HasFatalFailure()) return;
    const QJsonArray params{changeLog({insertChange(kOperator1, ole(2025, 12, 25), "Natal")}),
                            QString("0f8fad5b-d9cb-469f-a165-70867728950e")};
    {
        RpcClient client(port());
        // Unlike the test above, the first answer does arrive here; the kill comes afterwards.
        ASSERT_EQ(client.call(qualified("SetFeriOper"), params),
                  QJsonObject({{"status", QJsonObject{{"ok", true}}}}));
    }
    server().Kill();
    int exitCode = -1;
    server().WaitForExit(&exitCode);
    TServerProcess restarted(databaseArguments());
    ASSERT_TRUE(restarted.Listening()) << restarted.Log().toStdString();
    RpcClient client(restarted.Port());
    // The new process remembers nothing of the first answer, so whatever it knows about the key
    // must come from the database.
    EXPECT_EQ(client.call(qualified("SetFeriOper"), params),
              QJsonObject({{"status", QJsonObject{{"ok", true}}}}));
    EXPECT_EQ(database().rows(), QStringList({"000000000001|2025-12-25|Natal"}));
}

// Each client saves change logs of two days (its own operator, consecutive days) and notes
// every one acknowledged.
struct SavingClient {
    int index;
    // Number of change logs confirmed so far. Atomic because the client's thread writes it while
    // the test's thread adds up the totals.
    std::atomic<int> acknowledged{0};
};

// Pads to twelve digits: client 0 is 000000000100 and client 63 is 000000000163, so no two clients
// share an operator.
QString operatorOf(int client) {
    return QStringLiteral("%1").arg(100 + client, 12, 10, QChar(u'0'));
}

// Waits for each reply before sending the next log, so a client has at most one unconfirmed log
// when the server dies.
void saveUntilCut(quint16 port, SavingClient* saver) {
    RpcClient client(port);
    for (int log = 0; log < 10000; ++log) {
        // Log 0 saves 1 and 2 January 2020, log 1 saves the 3rd and 4th, and so on; the checks
        // after the kill rely on this pairing.
        const double day = ole(2020, 1, 1) + 2 * log;
        client.send(requestLine(
            log, qualified("SetFeriOper"),
            {changeLog({insertChange(operatorOf(saver->index), day, "Dia"),
                        insertChange(operatorOf(saver->index), day + 1, "Dia seguinte")})}));
        const std::optional<QJsonValue> reply = client.readReply(10000);
        // No reply means that the connection was cut or the wait ran out; either way this client
        // is finished.
        if (!reply) return;
        const QJsonObject result = reply->toObject().value("result").toObject();
        if (!result.value("status").toObject().value("ok").toBool()) return;
        // Set only after a successful reply, so the counter can't claim a save that the server
        // hadn't confirmed.
        saver->acknowledged = log + 1;
    }
}

TEST_P(CrashTest, KilledWhile64ClientsSaveKeepsEveryAcknowledgedRowAndNoHalfLog) {
    // Leaves room for all 64 clients at once.
    startServer(GetParam(), {"--max-connections", "128"});
    if (IsSkipped() || HasFatalFailure()) return;
    constexpr int kClients = 64;
    // Held by pointer because an atomic can't be moved, and because the threads keep each address
    // while the vector grows.
    std::vector<std::unique_ptr<SavingClient>> savers;
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        savers.push_back(std::make_unique<SavingClient>());
        savers.back()->index = i;
        threads.emplace_back(saveUntilCut, port(), savers.back().get());
    }
    int total = 0;
    // Waits up to 200 times 20 ms, about four seconds, but stops as soon as 192 logs are
    // confirmed, an average of three per client.
    for (int wait = 0; wait < 200 && total < 3 * kClients; ++wait) {
        QThread::msleep(20);
        total = 0;
        for (const auto& saver : savers) total += saver->acknowledged;
    }
    server().Kill();
    // Joined before the counters are compared, as a thread may still be reading a reply that was
    // sent before the kill.
    for (std::thread& thread : threads) thread.join();
    // With no confirmed save the loops below could pass without checking anything.
    ASSERT_GT(total, 0) << "no save was acknowledged before the kill";

    QMap<QString, QSet<QString>> days;
    for (const QString& row : database().rows()) {
        // A row reads "operator|date|description"; the first two parts are enough here.
        const QStringList parts = row.split(u'|');
        days[parts.at(0)].insert(parts.at(1));
    }
    for (const auto& saver : savers) {
        const QSet<QString>& stored = days.value(operatorOf(saver->index));
        // Looks for the first day of every confirmed log, for example 2020-01-05 for log 2. The
        // second day is covered by the pair check that follows.
        for (int log = 0; log < saver->acknowledged; ++log) {
            const QDate first = QDate(2020, 1, 1).addDays(2 * log);
            EXPECT_TRUE(stored.contains(first.toString(Qt::ISODate)))
                << "client " << saver->index << " log " << log;
        }
        for (const QString& day : stored) {
            const QDate date = QDate::fromString(day, Qt::ISODate);
            // An even distance from 1 January 2020 marks the first day of a log. 3 January is 2
            // days away, so its partner is the 4th; the 4th is 3 days away, so its partner is the
            // 3rd. A log stored but not confirmed is fine, as long as both its days are there.
            const bool firstOfLog = QDate(2020, 1, 1).daysTo(date) % 2 == 0;
            const QDate partner = firstOfLog ? date.addDays(1) : date.addDays(-1);
            EXPECT_TRUE(stored.contains(partner.toString(Qt::ISODate)))
                << "half a log stored: client " << saver->index << " day " << day.toStdString();
        }
    }
    if (GetParam() == TestBackend::Sqlite) {
        EXPECT_EQ(database().value("PRAGMA integrity_check").toString(), "ok");
    } else {
        // amcheck: the primary key's index agrees with the table, row for row.
        database().exec("CREATE EXTENSION IF NOT EXISTS amcheck SCHEMA public");
        database().exec("SELECT public.bt_index_check('ferioper_pkey'::regclass, true)");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CrashTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

}  // namespace
}  // namespace kov::appserver::test
