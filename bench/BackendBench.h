// One backend's part of the run: its store loaded before the server starts, the server, the
// bare limits' echo server and direct connection, and the benchmarks that use them.
#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "BenchConfig.h"
#include "EchoServer.h"

namespace kov::bench {

class BenchStore;
class DirectDatabase;
class EchoClient;
class RatioTable;
class ServerProcess;

class BackendBench {
public:
    // Creates the schema (by a first run of the server), loads the table, starts the server and
    // sizes the exchanges; throws std::runtime_error when any step fails.
    BackendBench(std::unique_ptr<BenchStore> store, const BenchConfig& config);
    ~BackendBench();
    BackendBench(const BackendBench&) = delete;
    BackendBench& operator=(const BackendBench&) = delete;

    // Registers the benchmarks, each limit just before the figure it bounds, and their figures.
    void registerAll(RatioTable& table);
    // The concurrency table (see ConcurrencyBench) and the feed polls' table (FeedPollBench),
    // after the benchmarks; throws std::runtime_error when a call fails.
    void runConcurrency(std::ostream& out);

private:
    // The bytes of one request line and of its answer.
    struct Exchange {
        std::size_t request = 0;
        std::size_t reply = 0;
    };

    void measureExchanges();
    std::string name(const char* what) const;
    benchmark::internal::Benchmark* add(const char* what, int iterations,
                                        void (BackendBench::*body)(benchmark::State&));

    void roundTripOfSave(benchmark::State& state);
    void roundTripOfFetch(benchmark::State& state);
    void roundTrip(benchmark::State& state, const Exchange& exchange);
    void bareCommit(benchmark::State& state);
    void bareCommitWithHistory(benchmark::State& state);
    void plainClientRegisterDays(benchmark::State& state);
    void save(benchmark::State& state);
    void registerDays(benchmark::State& state);
    void bareSelect(benchmark::State& state);
    void fetch(benchmark::State& state);
    // The same calls by a plain client (a socket, a line out, a line in), as the server's own
    // cost is measured from outside.
    void plainClientSave(benchmark::State& state);
    void plainClientKeyedSave(benchmark::State& state);
    // One save after the other by a plain client, each under a new key when `keyed`.
    void plainClientSaves(benchmark::State& state, bool keyed);
    void plainClientFetch(benchmark::State& state);
    // A code that no row has yet: every writing benchmark starts on an empty calendar.
    QString freshWriter();

    BenchConfig m_config;
    std::unique_ptr<BenchStore> m_store;
    std::unique_ptr<DirectDatabase> m_direct;
    std::unique_ptr<ServerProcess> m_server;
    EchoServer m_echo;
    std::unique_ptr<EchoClient> m_echoClient;
    Exchange m_save;
    Exchange m_fetch;
    QString m_fetchedCode;
    long long m_nextWriter;
};

}  // namespace kov::bench
