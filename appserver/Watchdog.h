// systemd's watchdog (WatchdogSec= in the unit): WATCHDOG=1 at half the interval systemd asks
// for, sent from the main event loop and only while every I/O thread's event loop has turned
// within the interval, so that a server whose threads are stuck is restarted by systemd rather
// than left answering nobody. Without a watchdog asked for, nothing runs.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace kov::appserver {

class Server;

class Watchdog : public QObject {
    Q_OBJECT
public:
    explicit Watchdog(Server& server, QObject* parent = nullptr);
    // True when systemd asked for the watchdog; the pings have started.
    bool start();

private:
    void tick();

    Server& m_server;
    QTimer m_timer;
    std::chrono::microseconds m_interval{0};
    // Per I/O thread: the steady clock's time of its last turn, in microseconds.
    std::shared_ptr<std::vector<std::atomic<qint64>>> m_beats;
};

}  // namespace kov::appserver
