// The server: a listener on the main thread and a fixed set of I/O threads that serve the
// connections.
#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "net/AccessFailures.h"
#include "net/ConnectionListener.h"
#include "net/ConnectionPort.h"
#include "net/IoThread.h"
#include "net/MemoryBudget.h"
#include "net/SessionSource.h"
#include "net/TransportSettings.h"

class QThread;

namespace kov::appserver {

// Connection model: each accepted connection is given to the I/O thread serving the fewest,
// and stays there for its whole life; each I/O thread runs an event loop over many
// non-blocking sockets and handles every request inline, on its own database connection. No
// request crosses from one thread to another. An idle connection costs a socket and a few
// small objects: no thread and no database connection of its own.
//
// A second listener (listenHttp) takes HTTP connections, served under the same bounds by an I/O
// thread of their own (made with the port, last of the threads, with a session source like the
// others: its HttpService answers them), so that calendar programs' polls and health checks never
// wait behind a JSON-RPC call, nor a call behind them; both ports' connections count against one
// limits.maxConnections, since they spend the same descriptors and memory.
//
// Over limits.maxConnections, a connection gets one -32005 line (HTTP: a 503) and is closed; at
// most
// kMaxRefusing such answers are under way at once, and beyond that a connection is closed
// unanswered. What the messages of a connection mean is the business of the session that
// `sessions` makes for it, on its thread. stop(): no new connection is accepted; each connection
// finishes the call it is running, sends its answers and closes; stopped() follows once every I/O
// thread has ended.
//
// Out of file descriptors (EMFILE, ENFILE), accepting stops until one is free: a connection
// closes, or kResumeAcceptingMs pass. Meanwhile the clients waiting in the kernel's queue are
// taken one by one on a spare descriptor, kept open for that alone, and each gets the -32005 line
// (out of descriptors) and is closed at once, as busy servers do; nothing polls in a loop.
class Server : public QObject {
    Q_OBJECT
public:
    Server(TransportSettings settings, SessionSourceFactory sessions, int threadCount,
           QObject* parent = nullptr);
    ~Server() override;

    // Logs "listening on ADDRESS:PORT" (the port actually bound, for port 0) on success.
    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return m_listener.errorString(); }
    // The HTTP port, served by the sources' HttpService; logs "http listening on ADDRESS:PORT".
    bool listenHttp(const QHostAddress& address, quint16 port);
    QString httpErrorString() const { return m_httpListener.errorString(); }
    quint16 httpPort() const { return m_httpListener.serverPort(); }
    void stop();
    // The budget every port's connections charge (another port's holders take accounts of it).
    MemoryBudget& memoryBudget() { return m_budget; }

    // Runs `beat` on every I/O thread's event loop; an I/O thread that is stuck in a call does
    // not run it until the call ends. `beat` gets the thread's index.
    void heartbeat(const std::function<void(int)>& beat);
    int threadCount() const { return int(m_threads.size()); }

signals:
    void stopped();

private:
    struct Thread {
        QThread* thread = nullptr;
        IoThread* io = nullptr;
        int load = 0;
        bool ended = false;
    };

    void accept(qintptr descriptor, ConnectionPort port);
    void refuse(qintptr descriptor, ConnectionPort port);
    void startThread(int index, const QString& name);
    // The least loaded of the JSON-RPC port's threads.
    Thread& leastLoaded();
    void hand(qintptr descriptor, ConnectionPort port, Admission admission);
    bool listenOn(ConnectionListener& listener, const QHostAddress& address, quint16 port,
                  const char* what);
    void connectionClosed(int thread, Admission admission);
    void threadEnded(int thread);
    void resumeAccepting();
    void acceptFailed(ConnectionPort port);
    // Answers the clients waiting to be accepted on `port`, on the spare descriptor, while it
    // lasts.
    void refuseWaitingWithSpare(ConnectionPort port);

    TransportSettings m_settings;
    SessionSourceFactory m_sessions;
    AccessFailures m_failures;
    MemoryBudget m_budget;
    QTimer m_budgetTimer;
    ConnectionListener m_listener;
    ConnectionListener m_httpListener;
    std::vector<Thread> m_threads;
    QTimer m_summaryTimer;
    QElapsedTimer m_sinceRefusalLogged;
    QElapsedTimer m_sinceOutOfDescriptorsLogged;
    QTimer m_resumeTimer;
    int m_spare = -1;  // a descriptor on /dev/null, given up to take one waiting client at a time
    int m_refusedForDescriptors = 0;
    qint64 m_open = 0;
    int m_refusing = 0;
    int m_refusedUnlogged = 0;
    int m_nextId = 1;
    int m_httpThread = -1;  // the HTTP port's thread, once it listens
    bool m_stopping = false;
};

}  // namespace kov::appserver
