// Accepting happens here, serving on the I/O threads; the two meet only when a descriptor is
// handed over and when a thread reports a connection closed.
#include "net/Server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QThread>
#include <algorithm>

#include "base/Log.h"
#include "metrics/ServerMetrics.h"
#include "net/HttpConnection.h"
#include "net/IoThread.h"
#include "net/ServerBusy.h"

namespace kov::appserver {

namespace {

// Over-limit answers under way at once; each lingers until its client closes, at most 2 s.
constexpr int kMaxRefusing = 64;
// Connections the kernel queues while the listener is busy: a burst of clients is not dropped.
constexpr int kListenBacklog = 1024;
constexpr int kSummaryIntervalMs = 60 * 1000;
// A failed accept (no descriptors left) pauses the listener; it tries again after this long, or
// as soon as a connection closes.
constexpr int kResumeAcceptingMs = 250;
// Waiting clients answered on the spare descriptor in one go, before the others get a turn.
constexpr int kSpareAnswersPerRound = 64;
// What is read and dropped from a refused client before the close, so that it is no reset.
constexpr int kDrainBytes = 4096;
const QByteArray kHttpOutOfDescriptors = "servidor ocupado: limite de arquivos abertos atingido";

int openSpare() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}
constexpr qint64 kRefusalLogIntervalMs = 1000;
constexpr int kBudgetCheckIntervalMs = 100;

qint64 budgetLimit(const ConnectionLimits& limits) {
    return limits.maxMemoryBytes > 0 ? limits.maxMemoryBytes
                                     : MemoryBudget::defaultLimit(limits.maxConnections);
}

void countRefusal(ConnectionPort port, const char* reason) {
    metrics::server().connectionsRefused.with({portName(port), QString::fromLatin1(reason)}).add();
}

}  // namespace

Server::Server(TransportSettings settings, SessionSourceFactory sessions, int threadCount,
               QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_sessions(std::move(sessions)),
      m_budget(budgetLimit(m_settings.limits)),
      m_threads(std::size_t(threadCount)) {
    for (const std::pair<ConnectionListener*, ConnectionPort>& entry :
         {std::pair{&m_listener, ConnectionPort::Rpc},
          std::pair{&m_httpListener, ConnectionPort::Http}}) {
        ConnectionListener* listener = entry.first;
        const ConnectionPort port = entry.second;
        connect(listener, &ConnectionListener::accepted, this,
                [this, port](qintptr descriptor) { accept(descriptor, port); });
        connect(listener, &ConnectionListener::outOfDescriptors, this,
                [this, port] { acceptFailed(port); });
    }
    m_resumeTimer.setSingleShot(true);
    m_resumeTimer.setInterval(kResumeAcceptingMs);
    connect(&m_resumeTimer, &QTimer::timeout, this, &Server::resumeAccepting);
    m_spare = openSpare();
    for (int i = 0; i < threadCount; ++i) startThread(i, QStringLiteral("io-%1").arg(i + 1));
    m_summaryTimer.setInterval(kSummaryIntervalMs);
    connect(&m_summaryTimer, &QTimer::timeout, this, [this] { m_failures.logSummary(); });
    m_summaryTimer.start();
    m_budgetTimer.setInterval(kBudgetCheckIntervalMs);
    metrics::server().memoryBudgetLimitBytes.get().set(m_budget.limit());
    connect(&m_budgetTimer, &QTimer::timeout, this, [this] {
        m_budget.enforce();
        metrics::server().memoryBudgetUsedBytes.get().set(m_budget.used());
    });
    m_budgetTimer.start();
}

void Server::startThread(int i, const QString& name) {
    Thread& slot = m_threads[std::size_t(i)];
    slot.thread = new QThread(this);
    slot.thread->setObjectName(name);
    slot.io = new IoThread(i, m_settings, m_sessions, m_failures, m_budget);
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
    if (m_spare >= 0) ::close(m_spare);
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
    if (!listener.listen(address, port, kListenBacklog)) return false;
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
    if (m_resumeTimer.isActive()) {
        m_resumeTimer.stop();
        resumeAccepting();
    }
}

void Server::threadEnded(int thread) {
    m_threads[std::size_t(thread)].ended = true;
    const bool all = std::all_of(m_threads.cbegin(), m_threads.cend(),
                                 [](const Thread& slot) { return slot.ended; });
    if (m_stopping && all) emit stopped();
}

// Both ports' listeners, whichever paused: a descriptor freed serves either.
void Server::resumeAccepting() {
    if (m_spare < 0) m_spare = openSpare();
    if (m_stopping) return;
    m_listener.resume();
    m_httpListener.resume();
}

// The listener of `port` has paused: the clients waiting there now are answered on the spare
// descriptor, and accepting starts again once a connection closes or a short time has passed.
void Server::acceptFailed(ConnectionPort port) {
    refuseWaitingWithSpare(port);
    if (!m_sinceOutOfDescriptorsLogged.isValid() ||
        m_sinceOutOfDescriptorsLogged.elapsed() >= kRefusalLogIntervalMs) {
        qCWarning(lcAppServer).noquote()
            << QStringLiteral(
                   "out of file descriptors with %1 connection(s) open: new clients get the "
                   "-32005 answer (HTTP: 503) until one closes (%2 so far; raise the open-file "
                   "limit, LimitNOFILE)")
                   .arg(m_open)
                   .arg(m_refusedForDescriptors);
        m_sinceOutOfDescriptorsLogged.start();
    }
    if (!m_stopping) m_resumeTimer.start();
}

void Server::refuseWaitingWithSpare(ConnectionPort port) {
    const bool http = port == ConnectionPort::Http;
    // A TLS client would read the answer as a failed handshake: it gets the close alone.
    const QByteArray answer = m_settings.tls ? QByteArray()
                              : http         ? httpServiceUnavailable(kHttpOutOfDescriptors)
                                             : ServerBusy::outOfDescriptorsLine();
    const int listener = static_cast<int>((http ? m_httpListener : m_listener).socketDescriptor());
    for (int answered = 0; answered < kSpareAnswersPerRound && m_spare >= 0; ++answered) {
        ::close(m_spare);
        m_spare = -1;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client >= 0) {
            if (!answer.isEmpty())
                ::send(client, answer.constData(), std::size_t(answer.size()), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_WR);
            char dropped[kDrainBytes];
            while (::recv(client, dropped, sizeof dropped, 0) > 0) {
            }
            ::close(client);
            ++m_refusedForDescriptors;
            countRefusal(port, "descriptors");
        }
        m_spare = openSpare();
        if (client < 0) break;
    }
}

}  // namespace kov::appserver
