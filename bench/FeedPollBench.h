// What calendar subscriptions cost the screen's users: the 99th percentile of JSON-RPC calls by
// 8 plain clients, measured alone and then while calendar programs poll the server's feeds
// 1,000 times a second (FeedPoller), alternately, so that both see the same phases of the
// machine. Goal: the p99 with the polls within 20% of the p99 without them.
#pragma once

#include <QList>
#include <ostream>

#include "BenchConfig.h"
#include "ConcurrencyBench.h"
#include "FeedPoller.h"

namespace kov::bench {

class BenchStore;

class FeedPollBench {
public:
    static constexpr double kPollsPerSecond = 1000;
    static constexpr int kClients = 8;
    static constexpr double kGoal = 1.2;

    FeedPollBench(const BenchStore& store, int serverPort, int httpPort, QString fetchedCode,
                  const BenchConfig& config);

    // Makes the subscriptions (operators of their own with a few dozen days each, a feed token
    // each), runs every cell and prints its table; throws std::runtime_error when a call fails.
    void run(std::ostream& out);

private:
    QList<FeedSubscription> subscribe();
    void runCell(std::ostream& out, const char* kind, const ConcurrencyBench::CallMaker& calls,
                 const QList<FeedSubscription>& feeds);

    const BenchStore& m_store;
    int m_port;
    int m_httpPort;
    BenchConfig m_config;
    ConcurrencyBench m_calls;
};

}  // namespace kov::bench
