// Several application servers on one PostgreSQL database, the clients spread over them by the
// connection's server list. One server killed while every client saves: each save a client saw
// acknowledged is stored exactly once, and the killed server's clients carry on through the others.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "TestServer.h"
#include "core/DateTime.h"
#include "core/Exceptions.h"
#include "net/NetConnection.h"

namespace {

QString OperatorCode(int client) {
    return QStringLiteral("%1").arg(client + 1, 12, 10, QLatin1Char('0'));
}

QJsonObject InsertLog(const QString& code, TDateTime day) {
    const QJsonArray fields{QJsonObject{{"name", "CDOPERADOR"}, {"type", "string"}, {"size", 12}},
                            QJsonObject{{"name", "DTFERIOPER"}, {"type", "datetime"}},
                            QJsonObject{{"name", "DSFERIOPER"}, {"type", "string"}, {"size", 40}}};
    return {{"fields", fields},
            {"changes", QJsonArray{QJsonObject{{"kind", "insert"},
                                               {"new", QJsonArray{code, double(day), "Folga"}}}}}};
}

// What one client saw of one save.
struct TSave {
    QDate day;
    QString server;  // the server connected to when the answer came; empty when the save failed
    bool afterKill = false;  // started once a server had been killed
};

// Clients on threads of their own, each with its connection over the list of servers, each saving
// its own operator's days one after another.
class TSavingClients {
public:
    TSavingClients(int clients, int savesEach, QString servers)
        : saves_(clients), savesEach_(savesEach), servers_(std::move(servers)) {}

    void Start() {
        for (int i = 0; i < int(saves_.size()); ++i)
            threads_.emplace_back(QThread::create([this, i] { Run(i); }));
        for (auto& thread : threads_) thread->start();
    }
    void Wait() {
        for (auto& thread : threads_) thread->wait();
    }
    int Acknowledged() const { return acknowledged_.load(); }
    // Marks the saves started from now on as made after a server was killed (call it once the
    // server is gone, so that none of them can have reached it).
    void MarkKill() { killed_ = true; }
    const std::vector<std::vector<TSave>>& Saves() const { return saves_; }

private:
    void Run(int client) {
        TNetConnection connection(nullptr);
        connection.SetServerName("KOV13000.rdmCalendOper");
        connection.SetThrowException(false);
        connection.BeforeConnect = [&](TObject*) { connection.SetHost(servers_); };
        connection.SetConnected(true);
        const QDate first(2019, 1, 1);
        for (int k = 0; k < savesEach_; ++k) {
            const QDate day = first.addDays(k);
            TSave save{day, {}, killed_.load()};
            try {
                const QJsonObject result =
                    connection.AppServer()
                        .Call("SetFeriOper",
                              {TRemoteArg::Variant(
                                  InsertLog(OperatorCode(client), DateFromQDate(day)))},
                              TCallEffect::Changes)
                        .toObject();
                if (result["status"].toObject()["ok"].toBool()) {
                    save.server = connection.ConnectedServer();
                    ++acknowledged_;
                }
            } catch (const ERemoteError&) {
                // A save whose answer was lost on a server that takes no keys: the next goes on.
            }
            saves_[client].push_back(save);
        }
    }

    std::vector<std::vector<TSave>> saves_;
    int savesEach_;
    QString servers_;
    std::vector<std::unique_ptr<QThread>> threads_;
    std::atomic<int> acknowledged_{0};
    std::atomic<bool> killed_{false};
};

class ScaleOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTestServer::PostgreSQLAvailable()) GTEST_SKIP() << "KOV_TEST_PG_URI is not set";
        // A few I/O threads: each holds a PostgreSQL connection, and other suites share the
        // cluster.
        const QStringList options{"--max-connections", "200", "--threads", "4"};
        servers.push_back(std::make_unique<TTestServer>(TTestServer::Store::PostgreSQL, options));
        for (int i = 1; i < 3; ++i)
            servers.push_back(std::make_unique<TTestServer>(*servers[0], options));
    }
    // The server that owns the database goes last.
    void TearDown() override {
        while (!servers.empty()) servers.pop_back();
    }
    QString List(int count) const {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("127.0.0.1:%1").arg(servers[i]->Port());
        return list.join(',');
    }
    int StoredCount(const QString& code, const QDate& day) {
        return servers[0]
            ->Query("SELECT COUNT(*) FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER = ?",
                    {code, day})
            .first()
            .first()
            .toInt();
    }

    std::vector<std::unique_ptr<TTestServer>> servers;
};

TEST_F(ScaleOutTest, AServerKilledMidwayLosesNoAcknowledgedSaveAndItsClientsCarryOn) {
    constexpr int kClients = 32;
    constexpr int kSavesEach = 30;
    TSavingClients clients(kClients, kSavesEach, List(3));
    clients.Start();
    QElapsedTimer waited;
    waited.start();
    while (clients.Acknowledged() < kClients * kSavesEach / 3 && waited.elapsed() < 60000)
        QThread::msleep(2);
    const QString killed = QStringLiteral("127.0.0.1:%1").arg(servers[1]->Port());
    servers[1]->Kill();
    clients.MarkKill();
    clients.Wait();

    int clientsOfTheKilled = 0;
    for (int client = 0; client < kClients; ++client) {
        const std::vector<TSave>& saves = clients.Saves()[client];
        bool onKilled = false;
        bool savedAfterKill = false;
        for (const TSave& save : saves) {
            if (save.server.isEmpty()) continue;
            EXPECT_EQ(StoredCount(OperatorCode(client), save.day), 1)
                << OperatorCode(client).toStdString() << " "
                << save.day.toString(Qt::ISODate).toStdString();
            if (save.server == killed) onKilled = true;
            if (save.afterKill) {
                EXPECT_NE(save.server, killed);
                savedAfterKill = true;
            }
        }
        // A client that still had saves to make once its server was gone made them elsewhere.
        if (onKilled && saves.back().afterKill) {
            ++clientsOfTheKilled;
            EXPECT_TRUE(savedAfterKill)
                << "client " << client << " did not carry on after its server died";
        }
    }
    EXPECT_GT(clientsOfTheKilled, 0) << "no client had the killed server: nothing was tried";
}

// The figures of docs/operations.md, run by hand: KOV_MEASURE_SCALEOUT=1 with KOV_TEST_PG_URI.
TEST_F(ScaleOutTest, SavesPerSecondOfSixtyFourClientsOnOneServerAndOnThree) {
    if (qEnvironmentVariableIsEmpty("KOV_MEASURE_SCALEOUT"))
        GTEST_SKIP() << "a measurement, run by hand";
    constexpr int kClients = 64;
    const int savesEach = qEnvironmentVariableIntValue("KOV_MEASURE_SAVES") > 0
                              ? qEnvironmentVariableIntValue("KOV_MEASURE_SAVES")
                              : 200;
    for (const int count : {1, 3, 1, 3}) {
        servers[0]->Exec("DELETE FROM FERIOPER");
        TSavingClients clients(kClients, savesEach, List(count));
        QElapsedTimer took;
        took.start();
        clients.Start();
        clients.Wait();
        const double seconds = took.elapsed() / 1000.0;
        EXPECT_EQ(clients.Acknowledged(), kClients * savesEach);
        std::printf("%d server(s), %d clients, %d saves: %.2f s, %.0f saves/s\n", count, kClients,
                    clients.Acknowledged(), seconds, clients.Acknowledged() / seconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
