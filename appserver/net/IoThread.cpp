#include "net/IoThread.h"

#include <unistd.h>

#include <QTcpSocket>

#include "base/Log.h"
#include "metrics/ServerMetrics.h"
#include "net/ClientConnection.h"
#include "net/HttpConnection.h"
#include "net/MemoryRelease.h"
#include "net/SocketFactory.h"
#include "net/TransportSettings.h"

namespace kov::appserver {

namespace {

// Memory is given back once this long has passed without another large buffer released or
// another connection closed.
constexpr int kTrimDelayMilliseconds = 1000;

}  // namespace

IoThread::IoThread(int number, const TransportSettings& settings,
                   const SessionSourceFactory& sessions, AccessFailures& failures,
                   MemoryBudget& budget)
    : m_number(number),
      m_settings(settings),
      m_makeSessions(sessions),
      m_failures(failures),
      m_budget(budget) {}

// Connections first: their sessions and the HTTP service use what the source holds.
IoThread::~IoThread() {
    qDeleteAll(findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly));
    m_sessions.reset();
}

void IoThread::start() {
    m_sessions = m_makeSessions(m_number);
    m_trimTimer = new QTimer(this);
    m_trimTimer->setSingleShot(true);
    m_trimTimer->setInterval(kTrimDelayMilliseconds);
    connect(m_trimTimer, &QTimer::timeout, this, &MemoryRelease::releaseFreeMemory);
}

void IoThread::adopt(qintptr descriptor, int id, ConnectionPort port, Admission admission) {
    if (m_stopping) {
        ::close(static_cast<int>(descriptor));
        emit connectionClosed(m_number, admission);
        return;
    }
    QString reason;
    QTcpSocket* socket = SocketFactory::create(descriptor, nullptr, m_settings.tls.get(), &reason);
    if (!socket) {
        qCWarning(lcAppServer).noquote()
            << "connection" << id << "could not take the socket:" << reason;
        metrics::server().connectionsRefused.with({portName(port), QStringLiteral("socket")}).add();
        emit connectionClosed(m_number, admission);
        return;
    }
    ++m_open;
    if (port == ConnectionPort::Http) {
        adoptHttp(socket, id, admission);
    } else {
        adoptRpc(socket, id, admission);
    }
}

// A source without an HTTP service belongs to a server whose HTTP port is off: a connection
// cannot reach it.
void IoThread::adoptHttp(QTcpSocket* socket, int id, Admission admission) {
    HttpService* service = m_sessions->httpService();
    Q_ASSERT(service);
    auto* connection = new HttpConnection(socket, id, m_settings.limits, *service, m_budget, this);
    connect(connection, &HttpConnection::closed, this, [this, admission] { release(admission); });
    if (admission == Admission::Refuse) {
        connection->refuse();
    } else {
        connection->start();
    }
}

void IoThread::adoptRpc(QTcpSocket* socket, int id, Admission admission) {
    auto* connection = new ClientConnection(
        socket, id, ClientConnection::Shared{m_settings, *m_sessions, m_failures, m_budget}, this);
    connect(connection, &ClientConnection::closed, this, [this, admission] { release(admission); });
    connect(connection, &ClientConnection::largeBuffersReleased, m_trimTimer,
            qOverload<>(&QTimer::start));
    // A closed connection's socket, buffers and parser are freed in small blocks all over the
    // heaps, which the allocator keeps unless asked: after a burst of connections the server
    // would stay at its peak.
    connect(connection, &ClientConnection::closed, m_trimTimer, qOverload<>(&QTimer::start));
    if (admission == Admission::Refuse) {
        connection->refuse(m_sessions->tooManyConnectionsLine(m_settings.limits.maxConnections));
    } else {
        connection->start();
    }
}

void IoThread::stop() {
    m_stopping = true;
    for (ClientConnection* connection : findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly))
        connection->stop();
    for (HttpConnection* connection : findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly))
        connection->stop();
    reportStoppedWhenEmpty();
}

void IoThread::release(Admission admission) {
    --m_open;
    emit connectionClosed(m_number, admission);
    reportStoppedWhenEmpty();
}

void IoThread::reportStoppedWhenEmpty() {
    // Reached from both stop() and release(); the flag keeps stopped() to one emission when the
    // last connection closes inside stop()'s loop.
    if (!m_stopping || m_open > 0 || m_stoppedReported) return;
    m_stoppedReported = true;
    emit stopped(m_number);
}

}  // namespace kov::appserver
