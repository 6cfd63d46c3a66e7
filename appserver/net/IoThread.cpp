#include "net/IoThread.h"

#include <unistd.h>

#include <QTcpSocket>

#include "Log.h"
#include "MemoryRelease.h"
#include "net/ClientConnection.h"
#include "net/SocketFactory.h"
#include "rpc/Dispatcher.h"
#include "rpc/ServerContext.h"
#include "storage/Database.h"

namespace kov::appserver {

namespace {

// Memory is given back once this long has passed without another large buffer released or
// another connection closed.
constexpr int kTrimDelayMilliseconds = 1000;

}  // namespace

IoThread::IoThread(int number, const ServerContext& context, AccessFailures& failures)
    : m_number(number), m_context(context), m_failures(failures) {}

// Connections first: their dispatchers' modules use the database.
IoThread::~IoThread() {
    qDeleteAll(findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly));
    m_database.reset();
}

void IoThread::start() {
    const QString label = QStringLiteral("I/O thread %1").arg(m_number + 1);
    m_database = std::make_unique<Database>(m_context.database,
                                            QStringLiteral("io-%1").arg(m_number + 1), label);
    if (std::optional<StoreFailure> failed = m_database->open()) {
        qCWarning(lcAppServer).noquote()
            << label << "has no database connection yet; its calls fail until it has one";
    }
    m_trimTimer = new QTimer(this);
    m_trimTimer->setSingleShot(true);
    m_trimTimer->setInterval(kTrimDelayMilliseconds);
    connect(m_trimTimer, &QTimer::timeout, this, &MemoryRelease::releaseFreeMemory);
}

void IoThread::adopt(qintptr descriptor, int id, bool refuse) {
    if (m_stopping) {
        ::close(static_cast<int>(descriptor));
        emit connectionClosed(m_number, refuse);
        return;
    }
    QString reason;
    QTcpSocket* socket = SocketFactory::create(descriptor, nullptr, m_context.tls.get(), &reason);
    if (!socket) {
        qCWarning(lcAppServer).noquote()
            << "connection" << id << "could not take the socket:" << reason;
        emit connectionClosed(m_number, refuse);
        return;
    }
    auto* connection = new ClientConnection(
        socket, id, ClientConnection::Shared{m_context, *m_database, m_failures}, this);
    ++m_open;
    connect(connection, &ClientConnection::closed, this, [this, refuse] { release(refuse); });
    connect(connection, &ClientConnection::largeBuffersReleased, m_trimTimer,
            qOverload<>(&QTimer::start));
    // A closed connection's socket, buffers and parser are freed in small blocks all over the
    // heaps, which the allocator keeps unless asked: after a burst of connections the server
    // would stay at its peak.
    connect(connection, &ClientConnection::closed, m_trimTimer, qOverload<>(&QTimer::start));
    if (refuse) {
        connection->refuse(Dispatcher::tooManyConnectionsLine(m_context.limits.maxConnections));
    } else {
        connection->start();
    }
}

void IoThread::stop() {
    m_stopping = true;
    for (ClientConnection* connection : findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly))
        connection->stop();
    reportStoppedWhenEmpty();
}

void IoThread::release(bool refused) {
    --m_open;
    emit connectionClosed(m_number, refused);
    reportStoppedWhenEmpty();
}

void IoThread::reportStoppedWhenEmpty() {
    if (!m_stopping || m_open > 0 || m_stoppedReported) return;
    m_stoppedReported = true;
    emit stopped(m_number);
}

}  // namespace kov::appserver
