// Many clients at once: calls per second and the 99th percentile of a call's time, for N
// clients of the real server against N threads calling the plain database (sqlite3, libpq)
// directly, for fetches of the 3,000-row operator and for saves of distinct rows.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <atomic>
#include <functional>
#include <ostream>
#include <vector>

#include "BenchConfig.h"
#include "GeneratedDays.h"

namespace kov::bench {

class BenchStore;
class DirectDatabase;

class ConcurrencyBench {
public:
    // Saving clients write to operators numbered from `firstWriter` on (kFirstWriter: the table's
    // own range); another user of the same run passes a range of its own.
    static constexpr long long kFirstWriter = GeneratedDays::kFirstWriter + 100000000LL;
    ConcurrencyBench(const BenchStore& store, int serverPort, QString fetchedCode,
                     const BenchConfig& config, long long firstWriter = kFirstWriter);

    // Runs every cell and prints its table; throws std::runtime_error when a call fails.
    void run(std::ostream& out);

    // The request lines: a fetch of the operator's days, and a save of one day (day number n
    // of the generated calendar) for the operator.
    static QByteArray fetchLine(const QString& code);
    // `key`, when given, goes as the save's idempotency key, as the desktop client sends one.
    static QByteArray saveLine(const QString& code, int day, const QString& key = QString());
    // A lookup of one day of the operator (GetPesqOper), as the screen makes on entering a
    // calendar.
    static QByteArray lookupLine(const QString& code, int day);

    // One client's calls: made on the client's own thread, then called until the time is up.
    using Call = std::function<void()>;
    using CallMaker = std::function<Call(int client)>;
    struct Sample {
        double callsPerSecond;
        double p99Seconds;
    };

    // N clients calling at once for the configured time.
    Sample measure(int clients, const CallMaker& makeCall) const;
    // Plain clients of the server: fetches of the 3,000-row operator, lookups of one of its days,
    // saves of distinct rows.
    CallMaker serverFetch() const;
    CallMaker serverLookup() const;
    CallMaker serverSave();

private:
    CallMaker plainFetch() const;
    // The plain side's save: DirectDatabase::commitOneRow, or commitDayWithHistory.
    using Commit = void (DirectDatabase::*)(const QString& code, QDate day,
                                            const QString& description);
    CallMaker plainSave(Commit commit);
    QString nextWriter() { return GeneratedDays::operatorCode(m_nextWriter++); }
    void runCell(std::ostream& out, const char* kind, int clients, const CallMaker& server,
                 const CallMaker& plain, double goal) const;

    const BenchStore& m_store;
    int m_port;
    QString m_fetchedCode;
    BenchConfig m_config;
    // The next operator code a saving client takes: every client of every cell writes its own.
    std::atomic<long long> m_nextWriter;
};

}  // namespace kov::bench
