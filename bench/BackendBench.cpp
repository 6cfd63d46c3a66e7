/*
 * Measures a calendar server on one database backend against the bare costs beneath it: a socket
 * round trip with the same message sizes, and the same kind of database work done directly. The
 * constructor creates the schema, loads the days, starts the server and measures the message
 * sizes; registerAll then registers the timed bodies and tells the ratio table which of them to
 * compare. Bodies that write take a new operator code from freshWriter, while the reading ones
 * share m_fetchedCode, whose row count must stay as loaded. The concurrent measurements run
 * separately, through runConcurrency.
 */
#include "BackendBench.h"

#include <QJsonArray>
#include <QUuid>
#include <stdexcept>

#include "BenchStore.h"
#include "CalendarClient.h"
#include "ConcurrencyBench.h"
#include "DirectDatabase.h"
#include "EchoClient.h"
#include "FeedPollBench.h"
#include "GeneratedDays.h"
#include "RatioTable.h"
#include "RpcLineClient.h"
#include "ServerProcess.h"
#include "wire/CallResult.h"
#include "wire/MessageCodec.h"
#include "wire/Protocol.h"
#include "wire/RpcRequest.h"
#include "wire/RpcResponse.h"

namespace kov::bench {

namespace {

namespace protocol = kov::wire::protocol;
using kov::wire::MessageCodec;

// A request id of the size a long session's ids have.
const QJsonValue kTypicalId(1000);

// Encodes a real call and takes its length, so the echo exchange carries as many bytes as the
// codec produces for the same request.
std::size_t requestBytes(const char* method, const QJsonValue& argument) {
    return static_cast<std::size_t>(
        MessageCodec::encode(
            wire::RpcRequest::call(kTypicalId, QLatin1String(method), QJsonArray{argument})
                .toJson())
            .size());
}

// The counterpart for replies: the result is wrapped in a success response before it is measured,
// so the envelope counts too.
std::size_t replyBytes(const QJsonValue& result) {
    return static_cast<std::size_t>(
        MessageCodec::encode(wire::RpcResponse::success(kTypicalId, result).toJson()).size());
}

// A benchmark body throws on any failure; the library is told, and the run goes on.
template <class Body>
void guarded(benchmark::State& state, Body body) {
    // Catching outside the body means that the exception has already left the timed loop, as the
    // benchmark library expects once SkipWithError is called.
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

// The fetched operator is the middle one of those loaded: 1000 operators give (1000 + 1) / 2 =
// 500, and a single operator gives 1. Construction can throw, for instance when the fetched rows
// do not match the configured count.
BackendBench::BackendBench(std::unique_ptr<BenchStore> store, const BenchConfig& config)
    : m_config(config),
      m_store(std::move(store)),
      m_fetchedCode(GeneratedDays::operatorCode((config.operators + 1) / 2)),
      m_nextWriter(GeneratedDays::kFirstWriter) {
    // The server's own schema; the table is loaded while no server runs, as a bulk import is.
    { ServerProcess schema(m_store->serverUri(), ServerProcess::Schema::Create); }
    // The order matters from here: the rows are loaded before the long-lived server starts, that
    // server expects the schema to be there already, and measureExchanges needs it running.
    m_direct = std::make_unique<DirectDatabase>(*m_store);
    m_direct->populate(m_config.operators, m_config.daysPerOperator);
    m_server = std::make_unique<ServerProcess>(m_store->serverUri(), ServerProcess::Schema::Expect);
    m_echoClient = std::make_unique<EchoClient>(m_echo.port());
    measureExchanges();
}

BackendBench::~BackendBench() = default;

void BackendBench::measureExchanges() {
    CalendarClient client(m_server->port());
    // The raw call supplies the packet whose size is measured; the fetch after it goes through the
    // client's own data set, so that the row count can be checked against the configuration.
    const QJsonValue packet = client.call(QLatin1String(protocol::kGetFeriOper), m_fetchedCode);
    m_fetch = {requestBytes(protocol::kGetFeriOper, m_fetchedCode), replyBytes(packet)};
    client.fetch(m_fetchedCode);
    if (client.rowCount() != m_config.daysPerOperator)
        throw std::runtime_error("the fetched operator does not have the loaded days");
    const QString writer = freshWriter();
    // The delta of a real one-day insert gives the save request its size. keepNextDelta has to
    // come before insertDay, as it applies to the next save.
    client.fetch(writer);
    client.keepNextDelta();
    client.insertDay(writer, GeneratedDays::day(0), GeneratedDays::description(0));
    m_save = {requestBytes(protocol::kSetFeriOper, client.keptDelta()),
              replyBytes(wire::CallResult::success().toJson())};
}

// Gives a code not handed out before by this object. The writing bodies start again at day 0
// whenever they are called, so with a shared code a second repetition would insert days that exist
// already.
QString BackendBench::freshWriter() {
    return GeneratedDays::operatorCode(m_nextWriter++);
}

// Both the registration and the figures build their names here, with the backend in front, so that
// the table's references match and two backends do not collide.
std::string BackendBench::name(const char* what) const {
    return m_store->name().toStdString() + "/" + what;
}

benchmark::internal::Benchmark* BackendBench::add(const char* what, int iterations,
                                                  void (BackendBench::*body)(benchmark::State&)) {
    // The lambda keeps `this`, so the object must outlive the benchmark run. Wall-clock time is
    // used because much of the work is waiting for the server process and the disk, which this
    // process's CPU time would miss.
    return benchmark::RegisterBenchmark(
               name(what).c_str(), [this, body](benchmark::State& state) { (this->*body)(state); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Iterations(iterations)
        ->Repetitions(m_config.repetitions);
}

void BackendBench::registerAll(RatioTable& table) {
    // The strings given here are repeated in the figures below; renaming a benchmark means
    // changing both.
    add("BareRoundTrip/SaveBytes", m_config.roundTripIterations, &BackendBench::roundTripOfSave);
    add("BareCommit", m_config.commitIterations, &BackendBench::bareCommit);
    add("BareCommit/WithHistory", m_config.commitIterations, &BackendBench::bareCommitWithHistory);
    add("Save", m_config.saveIterations, &BackendBench::save);
    add("RegisterDays", m_config.registrationIterations, &BackendBench::registerDays);
    add("BareRoundTrip/FetchBytes", m_config.roundTripIterations, &BackendBench::roundTripOfFetch);
    add("BareSelect", m_config.selectIterations, &BackendBench::bareSelect);
    add("Fetch", m_config.fetchIterations, &BackendBench::fetch);
    add("PlainClient/Save", m_config.saveIterations, &BackendBench::plainClientSave);
    add("PlainClient/KeyedSave", m_config.saveIterations, &BackendBench::plainClientKeyedSave);
    add("PlainClient/Fetch", m_config.fetchIterations, &BackendBench::plainClientFetch);
    add("PlainClient/RegisterDays", m_config.registrationIterations,
        &BackendBench::plainClientRegisterDays);

    const std::string backend = m_store->name().toStdString();
    // One RegisterDays iteration saves this many days, so its bare parts are weighted by the same
    // number. With 30 days, a round trip of 20 µs and a commit of 80 µs, the bare cost is 30 × 20
    // + 30 × 80 = 3000 µs.
    const double days = m_config.consecutiveDays;
    const int total = m_config.operators * m_config.daysPerOperator;
    table.addFigure(backend + ": save of one posted row", name("Save"),
                    {{name("BareRoundTrip/SaveBytes"), 1}, {name("BareCommit"), 1}}, 2);
    table.addFigure(
        backend + ": " + std::to_string(m_config.consecutiveDays) + " days, one save each",
        name("RegisterDays"), {{name("BareRoundTrip/SaveBytes"), days}, {name("BareCommit"), days}},
        2);
    table.addFigure(backend + ": fetch of " + std::to_string(m_config.daysPerOperator) +
                        " rows among " + std::to_string(total),
                    name("Fetch"), {{name("BareRoundTrip/FetchBytes"), 1}, {name("BareSelect"), 1}},
                    3);
    // The plain client's fetch is the one figure whose goal depends on the backend.
    const bool sqlite = m_store->backend() == BenchStore::Backend::SQLite;
    table.addFigure(backend + ": plain client, one-row save", name("PlainClient/Save"),
                    {{name("BareRoundTrip/SaveBytes"), 1}, {name("BareCommit"), 1}}, 1.5);
    table.addFigure(backend + ": plain client, " + std::to_string(m_config.consecutiveDays) +
                        " days, one save each",
                    name("PlainClient/RegisterDays"),
                    {{name("BareRoundTrip/SaveBytes"), days}, {name("BareCommit"), days}}, 1.5);
    // No goal: the desktop client's save, which carries a key, seen from outside.
    table.addFigure(backend + ": plain client, one-row save with a key",
                    name("PlainClient/KeyedSave"),
                    {{name("BareRoundTrip/SaveBytes"), 1}, {name("BareCommit"), 1}}, 0);
    // No goal: it tells how much of the save's ratio is the history row every save writes.
    table.addFigure(backend + ": plain client, save vs commit with history",
                    name("PlainClient/Save"),
                    {{name("BareRoundTrip/SaveBytes"), 1}, {name("BareCommit/WithHistory"), 1}}, 0);
    table.addFigure(
        backend + ": plain client, fetch of " + std::to_string(m_config.daysPerOperator) + " rows",
        name("PlainClient/Fetch"), {{name("BareRoundTrip/FetchBytes"), 1}, {name("BareSelect"), 1}},
        sqlite ? 2.0 : 1.5);
}

void BackendBench::plainClientSave(benchmark::State& state) {
    plainClientSaves(state, false);
}

void BackendBench::plainClientKeyedSave(benchmark::State& state) {
    plainClientSaves(state, true);
}

// Shared body of the keyed and unkeyed saves, so that the two differ in the key alone. Connecting
// and choosing the writer stay outside the timed loop.
void BackendBench::plainClientSaves(benchmark::State& state, bool keyed) {
    guarded(state, [&] {
        RpcLineClient client(std::uint16_t(m_server->port()));
        const QString code = freshWriter();
        int day = 0;
        for (auto _ : state) {
            // A new key for each iteration, so no two saves share one; without keys an empty
            // string is passed. Making the key is part of the measured time.
            const QString key =
                keyed ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QString();
            client.callOk(ConcurrencyBench::saveLine(code, day++, key), "a save failed");
        }
    });
}

// Taking a new writer inside the loop lets each iteration start again at day 0. Unlike
// registerDays, it needs no fetch before saving, so the timer is never paused.
void BackendBench::plainClientRegisterDays(benchmark::State& state) {
    guarded(state, [&] {
        RpcLineClient client(std::uint16_t(m_server->port()));
        for (auto _ : state) {
            const QString code = freshWriter();
            for (int day = 0; day < m_config.consecutiveDays; ++day)
                client.callOk(ConcurrencyBench::saveLine(code, day), "a save failed");
        }
    });
}

void BackendBench::plainClientFetch(benchmark::State& state) {
    guarded(state, [&] {
        RpcLineClient client(std::uint16_t(m_server->port()));
        // Built once before the loop, so the time covers the exchange and not the encoding of the
        // request.
        const QByteArray line = ConcurrencyBench::fetchLine(m_fetchedCode);
        for (auto _ : state) {
            client.callOk(line, "a fetch failed");
        }
    });
}

// The two run one after the other against the same server and fetched operator, and write their
// results straight to `out` instead of going through the registered benchmarks.
void BackendBench::runConcurrency(std::ostream& out) {
    ConcurrencyBench(*m_store, m_server->port(), m_fetchedCode, m_config).run(out);
    FeedPollBench(*m_store, m_server->port(), m_server->httpPort(), m_fetchedCode, m_config)
        .run(out);
}

void BackendBench::roundTripOfSave(benchmark::State& state) {
    roundTrip(state, m_save);
}

void BackendBench::roundTripOfFetch(benchmark::State& state) {
    roundTrip(state, m_fetch);
}

// The message contents do not matter here, only the two sizes found by measureExchanges.
void BackendBench::roundTrip(benchmark::State& state, const Exchange& exchange) {
    guarded(state, [&] {
        for (auto _ : state) m_echoClient->roundTrip(exchange.request, exchange.reply);
    });
    // Set outside the guarded body, so the sizes are reported even when the exchange failed.
    state.counters["request_B"] = static_cast<double>(exchange.request);
    state.counters["reply_B"] = static_cast<double>(exchange.reply);
}

// The database part of a save without the server: one row per iteration, on consecutive days of
// one new operator.
void BackendBench::bareCommit(benchmark::State& state) {
    guarded(state, [&] {
        const QString code = freshWriter();
        int day = 0;
        for (auto _ : state) {
            m_direct->commitOneRow(code, GeneratedDays::day(day), GeneratedDays::description(day));
            ++day;
        }
    });
}

// The same loop as bareCommit but with the history row written too, so the difference between the
// two is what that row costs.
void BackendBench::bareCommitWithHistory(benchmark::State& state) {
    guarded(state, [&] {
        const QString code = freshWriter();
        int day = 0;
        for (auto _ : state) {
            m_direct->commitDayWithHistory(code, GeneratedDays::day(day),
                                           GeneratedDays::description(day));
            ++day;
        }
    });
}

void BackendBench::save(benchmark::State& state) {
    guarded(state, [&] {
        CalendarClient client(m_server->port());
        const QString code = freshWriter();
        // The client fetches the new operator before the timing starts, so the loop measures
        // inserts alone.
        client.fetch(code);
        int day = 0;
        for (auto _ : state) {
            client.insertDay(code, GeneratedDays::day(day), GeneratedDays::description(day));
            ++day;
        }
        // Counted directly in the database, not in the client's data set, so a day that the client
        // holds but the server did not store is noticed. After 200 iterations `day` is 200, and
        // 200 rows must exist.
        if (m_direct->countDays(code) != day) throw std::runtime_error("a saved day is missing");
    });
}

void BackendBench::registerDays(benchmark::State& state) {
    guarded(state, [&] {
        CalendarClient client(m_server->port());
        for (auto _ : state) {
            // Choosing a writer and fetching its days is preparation, so it is kept out of the
            // time; the goal's bare parts hold no fetch.
            state.PauseTiming();
            const QString code = freshWriter();
            client.fetch(code);
            state.ResumeTiming();
            for (int day = 0; day < m_config.consecutiveDays; ++day)
                client.insertDay(code, GeneratedDays::day(day), GeneratedDays::description(day));
        }
        // The client holds the rows of the operator fetched last, so this checks the last
        // iteration: with 30 consecutive days it must show 30 rows, not the total over all
        // iterations.
        if (client.rowCount() != m_config.consecutiveDays)
            throw std::runtime_error("a registered day is missing");
    });
}

void BackendBench::bareSelect(benchmark::State& state) {
    guarded(state, [&] {
        for (auto _ : state) {
            // The check sits inside the loop because each select returns its own count; comparing
            // two integers adds next to nothing to the time.
            if (m_direct->selectDays(m_fetchedCode) != m_config.daysPerOperator)
                throw std::runtime_error("the bare select missed rows");
        }
    });
}

void BackendBench::fetch(benchmark::State& state) {
    guarded(state, [&] {
        CalendarClient client(m_server->port());
        for (auto _ : state) client.fetch(m_fetchedCode);
        // Looks at the rows left by the last fetch, after the timed loop has ended, so the check
        // costs no measured time.
        if (client.rowCount() != m_config.daysPerOperator)
            throw std::runtime_error("the fetch missed rows");
    });
}

}  // namespace kov::bench
