// A PostgreSQL primary lost under load and its streaming standby promoted: the server, given both
// as libpq's list of hosts with target_session_attrs=read-write, goes on with the new primary.
// 32 clients save with idempotency keys throughout and repeat a save that was not answered ok
// under the same key, as the protocol allows; none of them is restarted.
#include <gtest/gtest.h>

#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "OwnCluster.h"
#include "RpcClient.h"
#include "ServerProcess.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 32;

QString operatorCode(int client) {
    return QStringLiteral("%1").arg(2001 + client, 12, 10, QLatin1Char('0'));
}

// The k-th day a client saves: one new day per save, each client its own operator.
int dayNumber(int k) {
    return int(ole(2027, 1, 1)) + k;
}

double seconds(Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

// One acknowledged save: the day's OLE number, when the attempt that was answered ok was sent and
// when its answer came.
struct Acknowledged {
    int day;
    Clock::time_point sent;
    Clock::time_point at;
};

// Clients on threads of their own, each saving its own operator's days one after another, each
// save under a key of its own, repeated under that key until it is answered ok.
class KeyedSavers {
public:
    explicit KeyedSavers(quint16 port) : m_port(port), m_acknowledged(kClients) {}
    ~KeyedSavers() { stop(); }

    void start() {
        for (int i = 0; i < kClients; ++i)
            m_threads.emplace_back(QThread::create([this, i] { run(i); }));
        for (auto& thread : m_threads) thread->start();
    }
    // Lets each client finish the save it is on (within the deadline), then joins them.
    void stop() {
        m_stopping = true;
        for (auto& thread : m_threads) thread->wait();
        m_threads.clear();
    }
    // True once every client has `count` saves sent after `since` and acknowledged, waiting at
    // most `limit`.
    bool waitForEach(int count, Clock::time_point since, Clock::duration limit) {
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (fewestSince(since) >= count) return true;
            QThread::msleep(5);
        }
        return false;
    }
    std::vector<std::vector<Acknowledged>> acknowledged() {
        QMutexLocker lock(&m_mutex);
        return m_acknowledged;
    }
    // Answers that the database could not be reached, and that the connection broke during
    // the call (the save may have been applied: only its key keeps the repeat from applying it
    // again).
    int unavailableAnswers() const { return m_unavailable; }
    int inDoubtAnswers() const { return m_inDoubt; }
    const QStringList& otherFailures() const { return m_otherFailures; }

private:
    int fewestSince(Clock::time_point since) {
        QMutexLocker lock(&m_mutex);
        int fewest = INT_MAX;
        for (const std::vector<Acknowledged>& saves : m_acknowledged) {
            int count = 0;
            for (const Acknowledged& save : saves) count += save.sent > since ? 1 : 0;
            fewest = qMin(fewest, count);
        }
        return fewest;
    }

    void run(int client) {
        RpcClient connection(m_port);
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(90);
        for (int k = 0; !m_stopping && Clock::now() < deadline; ++k) {
            const QString key = QStringLiteral("failover-%1-%2").arg(client).arg(k);
            const QJsonArray params{
                changeLog({insertChange(operatorCode(client), dayNumber(k), "Folga")}), key};
            while (Clock::now() < deadline) {
                const Clock::time_point sent = Clock::now();
                const QJsonObject result = connection.call(qualified("SetFeriOper"), params);
                const QJsonObject status = result.value("status").toObject();
                if (status.value("ok").toBool()) {
                    QMutexLocker lock(&m_mutex);
                    m_acknowledged[size_t(client)].push_back({dayNumber(k), sent, Clock::now()});
                    break;
                }
                if (!status.value("message").toString().startsWith("Banco de dados indisponível")) {
                    QMutexLocker lock(&m_mutex);
                    m_otherFailures << QJsonDocument(result).toJson(QJsonDocument::Compact);
                    return;
                }
                if (status.value("message").toString().contains("caiu durante a chamada"))
                    ++m_inDoubt;
                else
                    ++m_unavailable;
                QThread::msleep(10);
            }
        }
    }

    quint16 m_port;
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_unavailable{0};
    std::atomic<int> m_inDoubt{0};
    QMutex m_mutex;
    std::vector<std::vector<Acknowledged>> m_acknowledged;
    QStringList m_otherFailures;
};

// What one failover came to.
struct Outcome {
    int acknowledged = 0;
    int lost = 0;                  // acknowledged, yet not on the new primary
    int appliedTwice = 0;          // a day with more than one history row
    int unacknowledgedStored = 0;  // on the new primary, yet never answered ok
    double promotion = 0;          // PostgreSQL's, from the promote request to ready, seconds
    // From the primary's loss to the first save answered ok by the new primary, and to the
    // moment every client had one, both without the promotion's own time.
    double toFirstSave = 0;
    double toEveryClient = 0;
    double crash = 0;  // from the immediate shutdown's request to the primary's end, seconds
    int unavailableAnswers = 0;
    int inDoubtAnswers = 0;
    QStringList otherFailures;
};

// The days on `uri`, each with the count of its history rows, per operator (the clients only
// include days: one row each).
QHash<QString, QHash<int, int>> storedDays(const QString& uri) {
    const std::optional<QByteArray> rows = OwnCluster::query(
        uri,
        "SELECT f.cdoperador, f.dtferioper - DATE '1899-12-30', (SELECT COUNT(*) FROM "
        "histferioper h WHERE h.cdoperador = f.cdoperador AND h.dtferioper = f.dtferioper) FROM "
        "ferioper f");
    EXPECT_TRUE(rows) << "the new primary cannot be read";
    QHash<QString, QHash<int, int>> days;
    for (const QByteArray& line : rows.value_or(QByteArray()).split('\n')) {
        const QList<QByteArray> columns = line.split('|');
        if (columns.size() == 3)
            days[QString::fromUtf8(columns[0])][columns[1].toInt()] = columns[2].toInt();
    }
    return days;
}

// `mode`: "sync" or "async" replication; with `behindMilliseconds`, the standby receives no WAL
// for that long before the primary is lost, as over a slow or congested link. Fails the test on
// what every mode must keep.
Outcome failOver(const QString& mode, int behindMilliseconds = 0) {
    Outcome outcome;
    OwnCluster cluster;
    if (cluster.uri().isEmpty()) return outcome;
    const QString hosts =
        QString::fromUtf8(cluster.run("standby", mode).value_or(QByteArray())).trimmed();
    if (hosts.isEmpty()) return outcome;
    TServerProcess server({"--database", hosts, "--create-schema", "--threads", "8"});
    if (!server.Listening()) {
        ADD_FAILURE() << server.Log().toStdString();
        return outcome;
    }
    KeyedSavers savers(server.Port());
    savers.start();
    EXPECT_TRUE(savers.waitForEach(5, Clock::now(), std::chrono::seconds(30)))
        << "the clients do not save before the failure";

    if (behindMilliseconds > 0) {
        EXPECT_TRUE(cluster.run("hold-wal").has_value());
        QThread::msleep(behindMilliseconds);
    }
    const Clock::time_point lost = Clock::now();
    EXPECT_TRUE(cluster.run("crash").has_value());
    // Whatever is sent from now on can only be answered ok by the new primary.
    const Clock::time_point crashed = Clock::now();
    if (behindMilliseconds > 0) {
        EXPECT_TRUE(cluster.run("release-wal").has_value());
    }
    const std::optional<QByteArray> promotion = cluster.run("promote");
    EXPECT_TRUE(promotion.has_value());
    const Clock::time_point promoted = Clock::now();
    EXPECT_TRUE(savers.waitForEach(3, promoted, std::chrono::seconds(30)))
        << "a client does not save again after the promotion";
    savers.stop();

    outcome.promotion = promotion.value_or(QByteArray()).trimmed().toDouble();
    outcome.crash = seconds(crashed - lost);
    outcome.unavailableAnswers = savers.unavailableAnswers();
    outcome.inDoubtAnswers = savers.inDoubtAnswers();
    outcome.otherFailures = savers.otherFailures();
    const QHash<QString, QHash<int, int>> stored =
        storedDays(QString::fromUtf8(cluster.run("standby-uri").value_or(QByteArray())).trimmed());
    std::optional<Clock::time_point> first;
    Clock::time_point everyClient = lost;
    const std::vector<std::vector<Acknowledged>> acknowledged = savers.acknowledged();
    for (int client = 0; client < kClients; ++client) {
        const QHash<int, int> days = stored.value(operatorCode(client));
        std::set<int> answered;
        std::optional<Clock::time_point> clientFirst;
        for (const Acknowledged& save : acknowledged[size_t(client)]) {
            answered.insert(save.day);
            ++outcome.acknowledged;
            if (!days.contains(save.day)) ++outcome.lost;
            if (save.sent > crashed && !clientFirst) clientFirst = save.at;
        }
        if (clientFirst) {
            if (!first || *clientFirst < *first) first = clientFirst;
            everyClient = qMax(everyClient, *clientFirst);
        }
        for (auto day = days.cbegin(); day != days.cend(); ++day) {
            if (day.value() != 1) ++outcome.appliedTwice;
            if (!answered.count(day.key())) ++outcome.unacknowledgedStored;
        }
    }
    outcome.toFirstSave = seconds(first.value_or(lost) - lost) - outcome.promotion;
    outcome.toEveryClient = seconds(everyClient - lost) - outcome.promotion;

    EXPECT_EQ(outcome.appliedTwice, 0);
    EXPECT_EQ(outcome.unacknowledgedStored, 0);
    EXPECT_TRUE(outcome.otherFailures.isEmpty()) << outcome.otherFailures.join('\n').toStdString();
    // The failure fell while the clients saved: some of them were told to try again.
    EXPECT_GT(outcome.unavailableAnswers, 0);
    return outcome;
}

void print(const QString& mode, int behindMilliseconds, const Outcome& outcome) {
    std::printf(
        "%s replication, standby %d ms behind: %d saves acknowledged, %d lost, %d applied twice, "
        "%d stored without an answer; primary lost to the first save answered ok %.3f s and to "
        "every client's %.3f s, "
        "both without the promotion (%.3f s; the shutdown took %.3f s); answers: %d database "
        "unreachable, %d connection broken during the call\n",
        mode.toUtf8().constData(), behindMilliseconds, outcome.acknowledged, outcome.lost,
        outcome.appliedTwice, outcome.unacknowledgedStored, outcome.toFirstSave,
        outcome.toEveryClient, outcome.promotion, outcome.crash, outcome.unavailableAnswers,
        outcome.inDoubtAnswers);
}

class FailoverTest : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KOV_TEST_PG_URI")) GTEST_SKIP() << "no PostgreSQL here";
    }
};

TEST_F(FailoverTest, WithSynchronousReplicationEveryAcknowledgedSaveIsOnTheNewPrimaryOnce) {
    const Outcome outcome = failOver("sync");
    print("sync", 0, outcome);
    EXPECT_GT(outcome.acknowledged, kClients * 8);
    EXPECT_EQ(outcome.lost, 0);
}

// The figures of docs/operations.md, run by hand: KOV_MEASURE_FAILOVER=ROUNDS, each round with
// the standby up to date and with it KOV_MEASURE_BEHIND_MS (default 500) behind.
TEST_F(FailoverTest, FiguresOfSynchronousAndAsynchronousFailovers) {
    const int rounds = qEnvironmentVariableIntValue("KOV_MEASURE_FAILOVER");
    if (rounds <= 0) GTEST_SKIP() << "a measurement, run by hand";
    const int behind = qEnvironmentVariableIsSet("KOV_MEASURE_BEHIND_MS")
                           ? qEnvironmentVariableIntValue("KOV_MEASURE_BEHIND_MS")
                           : 500;
    for (int round = 0; round < rounds; ++round) {
        for (const int milliseconds : {0, behind}) {
            for (const QString& mode : {QStringLiteral("sync"), QStringLiteral("async")}) {
                const Outcome outcome = failOver(mode, milliseconds);
                print(mode, milliseconds, outcome);
                if (mode == QLatin1String("sync")) {
                    EXPECT_EQ(outcome.lost, 0);
                }
            }
        }
    }
}

}  // namespace
}  // namespace kov::appserver::test
