// Accepting happens here, serving on the I/O threads; the two meet only when a descriptor is
// handed over and when a thread reports a connection closed.
#include "net/Server.h"

#include <unistd.h>

#include <QThread>
#include <algorithm>

#include "base/Log.h"
#include "metrics/ServerMetrics.h"
#include "net/IoThread.h"

namespace kov::appserver {

namespace {

// Over-limit answers under way at once; each lingers until its client closes, at most 2 s.
constexpr int kMaxRefusing = 64;
// Connections the kernel queues while the listener is busy: a burst of clients is not dropped.
constexpr int kListenBacklog = 1024;
constexpr int kSummaryIntervalMs = 60 * 1000;
// A failed accept (no descriptors left) pauses the listener; it tries again after this long.
constexpr int kResumeAcceptingMs = 100;
constexpr qint64 kRefusalLogIntervalMs = 1000;

void countRefusal(ConnectionPort port, const char* reason) {
    metrics::server().connectionsRefused.with({portName(port), QString::fromLatin1(reason)}).add();
}

}  // namespace

Server::Server(TransportSettings settings, SessionSourceFactory sessions, int threadCount,
               QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_sessions(std::move(sessions)),
      m_threads(std::size_t(threadCount)) {
    for (const std::pair<ConnectionListener*, ConnectionPort>& entry :
         {std::pair{&m_listener, ConnectionPort::Rpc},
          std::pair{&m_httpListener, ConnectionPort::Http}}) {
        ConnectionListener* listener = entry.first;
        const ConnectionPort port = entry.second;
        connect(listener, &ConnectionListener::accepted, this,
                [this, port](qintptr descriptor) { accept(descriptor, port); });
        connect(listener, &QTcpServer::acceptError, this, [this, listener] {
            qCWarning(lcAppServer).noquote()
                << "accepting failed:" << listener->errorString() << "- trying again shortly";
            QTimer::singleShot(kResumeAcceptingMs, this, &Server::resumeAccepting);
        });
    }
    for (int i = 0; i < threadCount; ++i) startThread(i, QStringLiteral("io-%1").arg(i + 1));
    m_summaryTimer.setInterval(kSummaryIntervalMs);
    connect(&m_summaryTimer, &QTimer::timeout, this, [this] { m_failures.logSummary(); });
    m_summaryTimer.start();
}

void Server::startThread(int i, const QString& name) {
    Thread& slot = m_threads[std::size_t(i)];
    slot.thread = new QThread(this);
    slot.thread->setObjectName(name);
    slot.io = new IoThread(i, m_settings, m_sessions, m_failures);
    slot.io->moveToThread(slot.thread);
    connect(slot.thread, &QThread::started, slot.io, &IoThread::start);
    // Deleted on its own thread as that thread ends, with the session source it owns.
    connect(slot.thread, &QThread::finished, slot.io, &QObject::deleteLater);
    connect(slot.thread, &QThread::finished, this, [this, i] { threadEnded(i); });
    connect(slot.io, &IoThread::connectionClosed, this, &Server::connectionClosed);
    connect(slot.io, &IoThread::stopped, this,
            [this](int thread) { m_threads[std::size_t(thread)].thread->quit(); });
    slot.thread->start();
}

Server::~Server() {
    for (Thread& slot : m_threads) {
        slot.thread->quit();
        slot.thread->wait();
    }
}

bool Server::listen(const QHostAddress& address, quint16 port) {
    return listenOn(m_listener, address, port, "listening on");
}

// The HTTP port's thread is made with the port, the last of the threads, so that the JSON-RPC
// threads keep their numbers.
bool Server::listenHttp(const QHostAddress& address, quint16 port) {
    if (!listenOn(m_httpListener, address, port, "http listening on")) return false;
    if (m_httpThread < 0) {
        m_httpThread = int(m_threads.size());
        m_threads.emplace_back();
        startThread(m_httpThread, QStringLiteral("http"));
    }
    return true;
}

bool Server::listenOn(ConnectionListener& listener, const QHostAddress& address, quint16 port,
                      const char* what) {
    listener.setListenBacklogSize(kListenBacklog);
    if (!listener.listen(address, port)) return false;
    const QHostAddress bound = listener.serverAddress();
    const QString host = bound.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(bound.toString())
                             : bound.toString();
    qCInfo(lcAppServer).noquote()
        << QStringLiteral("%1 %2:%3").arg(QLatin1String(what), host).arg(listener.serverPort());
    return true;
}

void Server::heartbeat(const std::function<void(int)>& beat) {
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        if (m_threads[i].ended) continue;
        QMetaObject::invokeMethod(
            m_threads[i].io, [beat, i] { beat(int(i)); }, Qt::QueuedConnection);
    }
}

void Server::stop() {
    if (m_stopping) return;
    m_stopping = true;
    m_listener.close();
    m_httpListener.close();
    qCInfo(lcAppServer).noquote() << "stopping:" << m_open << "connection(s) open";
    for (Thread& slot : m_threads)
        QMetaObject::invokeMethod(slot.io, &IoThread::stop, Qt::QueuedConnection);
}

void Server::accept(qintptr descriptor, ConnectionPort port) {
    if (m_stopping) {
        qCInfo(lcAppServer).noquote() << "connection refused: stopping";
        countRefusal(port, "stopping");
        ::close(static_cast<int>(descriptor));
        return;
    }
    if (m_open >= m_settings.limits.maxConnections) {
        refuse(descriptor, port);
        return;
    }
    ++m_open;
    hand(descriptor, port, Admission::Serve);
}

// One log line a second at most, however many are refused.
void Server::refuse(qintptr descriptor, ConnectionPort port) {
    ++m_refusedUnlogged;
    if (!m_sinceRefusalLogged.isValid() ||
        m_sinceRefusalLogged.elapsed() >= kRefusalLogIntervalMs) {
        qCWarning(lcAppServer).noquote()
            << QStringLiteral(
                   "connection refused: limit of %1 reached (%2 refused since the last "
                   "such line)")
                   .arg(m_settings.limits.maxConnections)
                   .arg(m_refusedUnlogged);
        m_refusedUnlogged = 0;
        m_sinceRefusalLogged.start();
    }
    if (m_refusing >= kMaxRefusing) {
        countRefusal(port, "overflow");
        ::close(static_cast<int>(descriptor));
        return;
    }
    countRefusal(port, "limit");
    ++m_refusing;
    hand(descriptor, port, Admission::Refuse);
}

Server::Thread& Server::leastLoaded() {
    const auto rpcEnd = m_httpThread < 0 ? m_threads.end() : m_threads.begin() + m_httpThread;
    return *std::min_element(m_threads.begin(), rpcEnd,
                             [](const Thread& a, const Thread& b) { return a.load < b.load; });
}

void Server::hand(qintptr descriptor, ConnectionPort port, Admission admission) {
    Thread& slot =
        port == ConnectionPort::Http ? m_threads[std::size_t(m_httpThread)] : leastLoaded();
    ++slot.load;
    const int id = m_nextId++;
    IoThread* io = slot.io;
    QMetaObject::invokeMethod(
        io, [io, descriptor, id, port, admission] { io->adopt(descriptor, id, port, admission); },
        Qt::QueuedConnection);
}

void Server::connectionClosed(int thread, Admission admission) {
    --m_threads[std::size_t(thread)].load;
    if (admission == Admission::Refuse) {
        --m_refusing;
    } else {
        --m_open;
    }
}

void Server::threadEnded(int thread) {
    m_threads[std::size_t(thread)].ended = true;
    const bool all = std::all_of(m_threads.cbegin(), m_threads.cend(),
                                 [](const Thread& slot) { return slot.ended; });
    if (m_stopping && all) emit stopped();
}

void Server::resumeAccepting() {
    if (m_stopping) return;
    m_listener.resumeAccepting();
    if (m_httpListener.isListening()) m_httpListener.resumeAccepting();
}

}  // namespace kov::appserver
