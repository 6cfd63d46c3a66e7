// Each cell runs its repetitions one after the other, server and plain database alternating, so
// that both see the same phases of the machine; the ratio printed is the median of the
// repetitions' ratios, with their range beside it.
#include "ConcurrencyBench.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "BenchStore.h"
#include "DirectDatabase.h"
#include "GeneratedDays.h"
#include "Percentiles.h"
#include "RpcLineClient.h"
#include "wire/FeriOperFields.h"
#include "wire/PacketField.h"
#include "wire/Protocol.h"

namespace kov::bench {

namespace {

using Clock = std::chrono::steady_clock;
namespace protocol = kov::wire::protocol;

QByteArray requestLine(const char* method, const QJsonArray& params) {
    const QJsonObject request{
        {"jsonrpc", "2.0"},
        {"id", 1},
        {"method", QStringLiteral("%1.%2").arg(QLatin1String(protocol::kCalendOperModule),
                                               QLatin1String(method))},
        {"params", params}};
    // Compact JSON escapes line breaks inside strings, so the newline added here is the only one
    // and marks the end of the request.
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace

QByteArray ConcurrencyBench::fetchLine(const QString& code) {
    return requestLine(protocol::kGetFeriOper, {code});
}

QByteArray ConcurrencyBench::saveLine(const QString& code, int day, const QString& key) {
    const QJsonArray fields = wire::PacketField::listToJson(wire::FeriOperFields::all());
    // Days travel as a count from 30 December 1899, the zero of OLE dates: 1 January 1900 goes as
    // 2.0.
    const double oleDay = double(QDate(1899, 12, 30).daysTo(GeneratedDays::day(day)));
    const QJsonObject change{{"kind", "insert"},
                             {"new", QJsonArray{code, oleDay, GeneratedDays::description(day)}}};
    QJsonArray params{QJsonObject{{"fields", fields}, {"changes", QJsonArray{change}}}};
    // Without a key the parameters hold the change log alone, not an empty second element.
    if (!key.isEmpty()) params.append(key);
    return requestLine(protocol::kSetFeriOper, params);
}

QByteArray ConcurrencyBench::lookupLine(const QString& code, int day) {
    const double oleDay = double(QDate(1899, 12, 30).daysTo(GeneratedDays::day(day)));
    return requestLine(protocol::kGetPesqOper, {code, QJsonObject{{"date", oleDay}}});
}

// The store is kept by reference and must outlive this object; the configuration is copied.
ConcurrencyBench::ConcurrencyBench(const BenchStore& store, int serverPort, QString fetchedCode,
                                   const BenchConfig& config, long long firstWriter)
    : m_store(store),
      m_port(serverPort),
      m_fetchedCode(std::move(fetchedCode)),
      m_config(config),
      m_nextWriter(firstWriter) {}

// Every side is counted within the same window: the calls that ended within the cell's seconds,
// divided by those seconds. A call still running when the window closes counts for no side,
// however long it runs on (a plain SQLite writer waiting in the busy handler can wait seconds),
// so that neither side's rate is stretched by the slowest of its threads.
ConcurrencyBench::Sample ConcurrencyBench::measure(int clients, const CallMaker& makeCall) const {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // Each thread writes only its own slot, and both vectors get their full size before a thread
    // starts, so no lock is needed. The slots are read after the joins.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::vector<std::string> errors(static_cast<size_t>(clients));
    const auto duration = std::chrono::duration<double>(m_config.concurrencySeconds);
    // Written below before go is set, and read by a thread only after it has seen go; that order
    // is what makes the plain variable usable across threads.
    Clock::time_point end;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            try {
                // Connecting and preparing statements happen here, before the thread reports
                // ready, so their cost stays outside the window.
                const Call call = makeCall(i);
                ++ready;
                while (!go.load()) std::this_thread::yield();
                std::vector<double>& mine = latencies[size_t(i)];
                for (Clock::time_point start = Clock::now(); start < end; start = Clock::now()) {
                    call();
                    const Clock::time_point done = Clock::now();
                    if (done > end) break;
                    mine.push_back(std::chrono::duration<double>(done - start).count());
                }
            } catch (const std::exception& e) {
                errors[size_t(i)] = e.what();
                // A client that fails while being made must count as ready too, or the wait below
                // would never end. After the start the extra count has no effect, since nobody
                // reads it any more.
                ++ready;
            }
        });
    }
    while (ready.load() < clients) std::this_thread::yield();
    // The window is set only once every client is ready, so slow connections do not shorten it.
    end = Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
    go = true;
    for (std::thread& thread : threads) thread.join();
    // Errors are rethrown here because an exception leaving a thread's function would end the
    // process. With several failures, the lowest client number's message is the one reported.
    for (const std::string& error : errors)
        if (!error.empty()) throw std::runtime_error(error);
    std::vector<double> all;
    for (const std::vector<double>& mine : latencies)
        all.insert(all.end(), mine.begin(), mine.end());
    // Also keeps a rate of zero from reaching runCell, which divides by the plain side's rate.
    if (all.empty()) throw std::runtime_error("no call completed");
    // The divisor is the configured window, not the time until the last join: 400 calls counted in
    // 0.1 s give 4000 calls/s, even if one more call ran on for seconds.
    return {double(all.size()) / duration.count(), percentile99(all)};
}

ConcurrencyBench::CallMaker ConcurrencyBench::serverFetch() const {
    const QByteArray line = fetchLine(m_fetchedCode);
    return [this, line](int) -> Call {
        // The connection is held by a shared_ptr because std::function needs a copyable callable;
        // copies of the call share one connection, which closes with the last of them.
        auto client = std::make_shared<RpcLineClient>(std::uint16_t(m_port));
        return [client, line] { client->callOk(line, "a concurrent fetch failed"); };
    };
}

ConcurrencyBench::CallMaker ConcurrencyBench::serverLookup() const {
    return [this](int client) -> Call {
        auto connection = std::make_shared<RpcLineClient>(std::uint16_t(m_port));
        // Clients start on different days and move on by one per call: client 8 asks for day 8, 9
        // and so on up to 299, then 0. The bound of 300 is the quick run's daysPerOperator, so the
        // day numbers also stay within the full run's 3000.
        return [connection, code = m_fetchedCode, day = client]() mutable {
            connection->callOk(lookupLine(code, day++ % 300), "a concurrent lookup failed");
        };
    };
}

ConcurrencyBench::CallMaker ConcurrencyBench::plainFetch() const {
    return [this](int) -> Call {
        // Each thread opens a database connection of its own, so the plain side shares no handle
        // or prepared statement between threads.
        auto database = std::make_shared<DirectDatabase>(m_store);
        return [database, code = m_fetchedCode] { database->selectDays(code); };
    };
}

// Each client writes days of an operator of its own, one new day per save.
ConcurrencyBench::CallMaker ConcurrencyBench::serverSave() {
    return [this](int) -> Call {
        auto connection = std::make_shared<RpcLineClient>(std::uint16_t(m_port));
        // Taken on the client's thread, hence the atomic counter. Each repetition makes its
        // clients anew and so gets new operators, which lets the day number restart at 0 without
        // repeating a row.
        const QString code = nextWriter();
        return [connection, code, day = 0]() mutable {
            connection->callOk(saveLine(code, day++), "a concurrent save failed");
        };
    };
}

ConcurrencyBench::CallMaker ConcurrencyBench::plainSave(Commit commit) {
    return [this, commit](int) -> Call {
        auto database = std::make_shared<DirectDatabase>(m_store);
        const QString code = nextWriter();
        return [database, code, commit, day = 0]() mutable {
            ((*database).*commit)(code, GeneratedDays::day(day), GeneratedDays::description(day));
            // Kept apart from the call, which uses day in two arguments: C++ does not fix the
            // order in which arguments are evaluated.
            ++day;
        };
    };
}

// Each repetition yields one ratio from two neighbouring measurements, 900 against 1200 calls/s
// giving 0.75. The ratio printed is the median of these, so it need not equal the quotient of the
// two median rates on the same line.
void ConcurrencyBench::runCell(std::ostream& out, const char* kind, int clients,
                               const CallMaker& server, const CallMaker& plain, double goal) const {
    std::vector<double> serverRates, plainRates, ratios, serverP99, plainP99;
    for (int repetition = 0; repetition < m_config.concurrencyRepetitions; ++repetition) {
        const Sample bare = measure(clients, plain);
        const Sample real = measure(clients, server);
        serverRates.push_back(real.callsPerSecond);
        plainRates.push_back(bare.callsPerSecond);
        ratios.push_back(real.callsPerSecond / bare.callsPerSecond);
        serverP99.push_back(real.p99Seconds);
        plainP99.push_back(bare.p99Seconds);
    }
    // Dereferenced below, so at least one repetition must have run.
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    // A goal of 0 means the cell has none and prints a dash. The goal is only shown beside the
    // ratio; missing it fails nothing.
    char goalText[16] = "-";
    if (goal > 0) std::snprintf(goalText, sizeof goalText, ">= %.2f", goal);
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-11s %-6s %7d %10.0f %10.0f %7.3f (%.3f-%.3f) %10.1f %10.1f  %s\n",
                  m_store.name().toStdString().c_str(), kind, clients, median(serverRates),
                  median(plainRates), median(ratios), *low, *high, median(serverP99) * 1e3,
                  median(plainP99) * 1e3, goalText);
    out << line << std::flush;
}

void ConcurrencyBench::run(std::ostream& out) {
    out << "\nconcurrency: calls/s of N clients of the server against N threads on the plain "
           "database, both counting the calls that ended within the same window; ratio = "
           "server / plain, median of "
        << m_config.concurrencyRepetitions << " repetitions of " << m_config.concurrencySeconds
        << " s (range in brackets); 99th percentile in ms\n";
    char header[256];
    // The widths repeat those of runCell's rows and must change with them. The ratio's 21 are 7
    // for the median, a space, and 13 for a range such as (0.812-0.934).
    std::snprintf(header, sizeof header, "%-11s %-6s %7s %10s %10s %21s %10s %10s  %s\n", "backend",
                  "calls", "clients", "server/s", "plain/s", "ratio (range)", "server p99",
                  "plain p99", "goal");
    out << header;
    const bool sqlite = m_store.backend() == BenchStore::Backend::SQLite;
    for (int clients : m_config.concurrencyClients) {
        // Goals belong to the last count in the list, 64 by default, whatever its size. The
        // comparison is by value, so a count equal to the last one shows the goal as well.
        const bool last = clients == m_config.concurrencyClients.back();
        runCell(out, "fetch", clients, serverFetch(), plainFetch(),
                last ? (sqlite ? 0.8 : 0.7) : 0);
        // PostgreSQL's saves have their goal against commits with the history row (save+h):
        // a commit of the day alone is less than any save must write.
        runCell(out, "save", clients, serverSave(), plainSave(&DirectDatabase::commitOneRow),
                last && sqlite ? 1.0 : 0);
    }
    // How much of the saves' ratio is the history row that each of them writes.
    runCell(out, "save+h", m_config.concurrencyClients.back(), serverSave(),
            plainSave(&DirectDatabase::commitDayWithHistory), sqlite ? 0 : 0.9);
}

}  // namespace kov::bench
