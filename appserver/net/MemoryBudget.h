// One memory budget for the whole server: the bytes that every connection of every port holds in
// its buffers (answers not yet sent, requests not yet run, a batch in flight) count against one
// limit, --max-memory.
#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QtGlobal>
#include <atomic>
#include <functional>

namespace kov::appserver {

// How a holder uses it (any port: the JSON-RPC connections, an HTTP port):
//   - it keeps one Account for as long as it holds buffers, and calls set() with the bytes it
//     holds after each change (a line queued, sent, read, run);
//   - before work that can make it hold more (reading from its peer, running a request) it asks
//     mayGrow(); on false it reads and runs nothing, and asks again later (a timer);
//   - it gives an evict function, run on its own thread, that drops what it holds, answers its
//     peer that the server is out of memory and closes.
//
// The policy, after Redis's client eviction (maxmemory-clients):
//   used <= limit            every holder may grow;
//   limit < used <= ceiling  only holders under kSmallHolding may (a client making one call is
//                            served while the ones holding the most wait);
//   used > ceiling           nobody may grow;
// and when used stays over the limit for kRecoverMilliseconds, or passes the ceiling, enforce()
// evicts the largest holders until what is left would fit under the limit. The ceiling is the
// limit plus an eighth of it.
//
// Thread-safe: accounts live on any thread; enforce() runs on one (the server's main thread).
class MemoryBudget {
public:
    static constexpr qint64 kSmallHolding = 64 * 1024;
    static constexpr int kRecoverMilliseconds = 1000;

    class Account {
    public:
        // `evict` is run on `owner`'s thread, at most once, later; `owner` must outlive the
        // account.
        Account(MemoryBudget& budget, QObject* owner, std::function<void()> evict);
        ~Account();
        Account(const Account&) = delete;
        Account& operator=(const Account&) = delete;

        void set(qint64 bytes);
        qint64 held() const { return m_held.load(std::memory_order_relaxed); }
        bool mayGrow() const;

    private:
        friend class MemoryBudget;
        MemoryBudget& m_budget;
        QObject* m_owner;
        std::function<void()> m_evict;
        std::atomic<qint64> m_held{0};
        bool m_evicted = false;  // under the budget's mutex
    };

    explicit MemoryBudget(qint64 limitBytes);

    qint64 limit() const { return m_limit; }
    qint64 ceiling() const { return m_limit + m_limit / 8; }
    // What every account holds now: the figure to export as "bytes buffered against the memory
    // budget".
    qint64 used() const { return m_used.load(std::memory_order_relaxed); }
    // Evicts when the policy says so, and logs when the budget is first reached and when it is
    // back under; call it every ~100 ms.
    void enforce();

    // The default --max-memory: room for each of `maxConnections` to hold one 128 KiB answer (a
    // fetch of some 3,500 days) at once, at most an eighth of the machine's memory (or of the
    // service's memory limit, when its control group has one), and never under 256 MiB.
    static qint64 defaultLimit(qint64 maxConnections);

private:
    void evictLargest(qint64 used);

    const qint64 m_limit;
    // Written by every change of an account; on a cache line of its own, apart from m_over, which
    // changes only when the sum crosses the limit and is what mayGrow() reads first.
    alignas(64) std::atomic<qint64> m_used{0};
    alignas(64) std::atomic<bool> m_over{false};
    QMutex m_mutex;
    QSet<Account*> m_accounts;
    QElapsedTimer m_overSince;  // enforce() only, as is m_reported
    bool m_reported = false;
};

}  // namespace kov::appserver
