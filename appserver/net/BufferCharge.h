// The bytes one connection holds (requests not yet parsed, answers not yet sent), kept current
// in a process-wide total. Every buffer of the HTTP port is counted through here and nowhere
// else, so that a server-wide memory budget takes its charge in this one place.
#pragma once

#include <QtGlobal>

#include "metrics/Metrics.h"

namespace kov::appserver {

class BufferCharge {
public:
    explicit BufferCharge(metrics::Gauge& total) : m_total(total) {}
    ~BufferCharge() { update(0); }
    BufferCharge(const BufferCharge&) = delete;
    BufferCharge& operator=(const BufferCharge&) = delete;

    // What the connection holds now.
    void update(qint64 bytes) {
        m_total.add(bytes - m_held);
        m_held = bytes;
    }
    qint64 held() const { return m_held; }

private:
    metrics::Gauge& m_total;
    qint64 m_held = 0;
};

}  // namespace kov::appserver
