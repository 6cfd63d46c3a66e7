/*
 * Pings systemd from a timer while each I/O thread keeps refreshing its time stamp. start() has to
 * come first, since it allocates the stamps that tick() reads. Each tick judges the stamps left by
 * earlier heartbeats, then asks for new ones.
 */
#include "Watchdog.h"

#include "SystemdNotify.h"
#include "base/Log.h"
#include "net/Server.h"

namespace kov::appserver {

namespace {

qint64 nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Watchdog::Watchdog(Server& server, QObject* parent) : QObject(parent), m_server(server) {
    connect(&m_timer, &QTimer::timeout, this, &Watchdog::tick);
}

bool Watchdog::start() {
    m_interval = SystemdNotify::watchdogInterval();
    if (m_interval.count() <= 0) return false;
    m_beats =
        std::make_shared<std::vector<std::atomic<qint64>>>(std::size_t(m_server.threadCount()));
    // Starting stamps count as fresh, so the first tick can ping before a thread has answered.
    for (std::atomic<qint64>& beat : *m_beats) beat = nowMicroseconds();
    // Dividing microseconds by 2000 gives half the interval in milliseconds: 30000000 becomes
    // 15000. The floor of 1 avoids a zero-delay timer.
    m_timer.start(int(std::max<qint64>(1, m_interval.count() / 2000)));
    qCInfo(lcAppServer).noquote()
        << QStringLiteral("systemd watchdog: every %1 ms").arg(m_interval.count() / 2000);
    tick();
    return true;
}

void Watchdog::tick() {
    const qint64 now = nowMicroseconds();
    bool alive = true;
    for (const std::atomic<qint64>& beat : *m_beats)
        alive = alive && now - beat.load() < m_interval.count();
    if (alive) {
        SystemdNotify::watchdog();
    } else {
        qCWarning(lcAppServer).noquote()
            << "an I/O thread has not turned within the watchdog interval: no ping";
    }
    // The callback holds its own reference, so a beat that runs after this object is gone still
    // writes to live memory.
    std::shared_ptr<std::vector<std::atomic<qint64>>> beats = m_beats;
    m_server.heartbeat([beats](int thread) { (*beats)[std::size_t(thread)] = nowMicroseconds(); });
}

}  // namespace kov::appserver
