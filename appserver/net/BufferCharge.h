// The bytes one HTTP connection holds (requests not yet parsed, answers not yet sent, over TLS
// the encrypted ones too), kept current in the HTTP port's gauge and charged to the server's
// memory budget. Every buffer of the HTTP port is counted through here and nowhere else.
#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>

#include "metrics/Metrics.h"
#include "net/MemoryBudget.h"

namespace kov::appserver {

class BufferCharge {
public:
    // `evict` as MemoryBudget::Account's: run later on `owner`'s thread, at most once.
    BufferCharge(metrics::Gauge& total, MemoryBudget& budget, QObject* owner,
                 std::function<void()> evict)
        : m_total(total), m_account(budget, owner, std::move(evict)) {}
    ~BufferCharge() { update(0); }
    BufferCharge(const BufferCharge&) = delete;
    BufferCharge& operator=(const BufferCharge&) = delete;

    // What the connection holds now.
    void update(qint64 bytes) {
        m_total.add(bytes - m_account.held());
        m_account.set(bytes);
    }
    qint64 held() const { return m_account.held(); }
    // Whether the budget lets the connection read or answer more.
    bool mayGrow() const { return m_account.mayGrow(); }

private:
    metrics::Gauge& m_total;
    MemoryBudget::Account m_account;
};

}  // namespace kov::appserver
