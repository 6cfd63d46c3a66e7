// The accounts' sum is one atomic counter, so that set() and mayGrow() on the connections' hot
// path take no lock; the set of accounts is locked only to add, remove and evict.
#include "net/MemoryBudget.h"

#include <unistd.h>

#include <QFile>
#include <QList>
#include <algorithm>

#include "base/Log.h"

namespace kov::appserver {

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kSmallestDefault = 256 * kMiB;
constexpr qint64 kAnswerPerConnection = 128 * 1024;
constexpr qint64 kShareOfMemory = 8;

qint64 physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

// cgroup v2: memory.max of the process's own group ("max" or a byte count); 0 when none.
qint64 controlGroupLimit() {
    QFile groups(QStringLiteral("/proc/self/cgroup"));
    if (!groups.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : groups.readAll().split('\n')) {
        if (!line.startsWith("0::")) continue;
        QFile limit(QStringLiteral("/sys/fs/cgroup%1/memory.max")
                        .arg(QString::fromUtf8(line.mid(3).trimmed())));
        if (!limit.open(QIODevice::ReadOnly)) return 0;
        bool ok = false;
        const qint64 bytes = limit.readAll().trimmed().toLongLong(&ok);
        return ok ? bytes : 0;
    }
    return 0;
}

QString mebibytes(qint64 bytes) {
    return QString::number(double(bytes) / double(kMiB), 'f', 1);
}

}  // namespace

MemoryBudget::Account::Account(MemoryBudget& budget, QObject* owner, std::function<void()> evict)
    : m_budget(budget), m_owner(owner), m_evict(std::move(evict)) {
    const QMutexLocker lock(&m_budget.m_mutex);
    m_budget.m_accounts.insert(this);
}

MemoryBudget::Account::~Account() {
    set(0);
    const QMutexLocker lock(&m_budget.m_mutex);
    m_budget.m_accounts.remove(this);
}

void MemoryBudget::Account::set(qint64 bytes) {
    const qint64 before = m_held.exchange(bytes, std::memory_order_relaxed);
    if (before == bytes) return;
    const qint64 used =
        m_budget.m_used.fetch_add(bytes - before, std::memory_order_relaxed) + bytes - before;
    const bool over = used > m_budget.m_limit;
    if (m_budget.m_over.load(std::memory_order_relaxed) != over)
        m_budget.m_over.store(over, std::memory_order_relaxed);
}

bool MemoryBudget::Account::mayGrow() const {
    if (!m_budget.m_over.load(std::memory_order_relaxed)) return true;
    const qint64 used = m_budget.used();
    if (used <= m_budget.limit()) return true;
    return used <= m_budget.ceiling() && held() < kSmallHolding;
}

MemoryBudget::MemoryBudget(qint64 limitBytes) : m_limit(limitBytes) {}

// The warning opens an episode that only a fall under three quarters of the limit closes, so
// that a budget hovering at its limit logs two lines, not two a second.
void MemoryBudget::enforce() {
    const qint64 now = used();
    if (now <= m_limit) {
        m_overSince.invalidate();
        if (m_reported && now <= m_limit / 4 * 3) {
            qCInfo(lcAppServer).noquote()
                << QStringLiteral("memory back under the budget: %1 MiB buffered of %2 MiB")
                       .arg(mebibytes(now), mebibytes(m_limit));
            m_reported = false;
        }
        return;
    }
    if (!m_overSince.isValid()) m_overSince.start();
    if (!m_reported) {
        m_reported = true;
        qCWarning(lcAppServer).noquote()
            << QStringLiteral(
                   "memory budget of %1 MiB reached (%2 MiB buffered): the connections holding "
                   "the most are held back")
                   .arg(mebibytes(m_limit), mebibytes(now));
    }
    if (now > ceiling() || m_overSince.elapsed() >= kRecoverMilliseconds) evictLargest(now);
}

// Accounts already evicted are still counted until their owners have let go; what they hold is
// taken as good as freed, so that they are not chosen again and no more are evicted than needed.
void MemoryBudget::evictLargest(qint64 used) {
    const QMutexLocker lock(&m_mutex);
    qint64 left = used;
    QList<Account*> candidates;
    for (Account* account : std::as_const(m_accounts)) {
        if (account->m_evicted) {
            left -= account->held();
        } else if (account->held() > 0) {
            candidates.append(account);
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Account* a, const Account* b) { return a->held() > b->held(); });
    int evicted = 0;
    qint64 freed = 0;
    for (Account* account : std::as_const(candidates)) {
        if (left <= m_limit) break;
        account->m_evicted = true;
        left -= account->held();
        freed += account->held();
        ++evicted;
        QMetaObject::invokeMethod(account->m_owner, account->m_evict, Qt::QueuedConnection);
    }
    if (evicted == 0) return;
    qCWarning(lcAppServer).noquote()
        << QStringLiteral(
               "memory budget of %1 MiB still exceeded (%2 MiB buffered): closing the %3 "
               "connection(s) holding the most (%4 MiB)")
               .arg(mebibytes(m_limit), mebibytes(used))
               .arg(evicted)
               .arg(mebibytes(freed));
    m_overSince.start();
}

qint64 MemoryBudget::defaultLimit(qint64 maxConnections) {
    qint64 machine = physicalMemory();
    const qint64 group = controlGroupLimit();
    if (group > 0 && (machine == 0 || group < machine)) machine = group;
    qint64 limit = maxConnections * kAnswerPerConnection;
    if (machine > 0) limit = std::min(limit, machine / kShareOfMemory);
    return std::max(limit, kSmallestDefault);
}

}  // namespace kov::appserver
