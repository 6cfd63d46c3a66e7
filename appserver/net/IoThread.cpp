#include "net/IoThread.h"

#include <unistd.h>

#include <QTcpSocket>

#include "Log.h"
#include "MemoryRelease.h"
#include "metrics/ServerMetrics.h"
#include "net/ClientConnection.h"
#include "net/HttpConnection.h"
#include "net/SocketFactory.h"
#include "rpc/Dispatcher.h"
#include "rpc/ServerContext.h"
#include "storage/Database.h"

namespace kov::appserver {

namespace {

// Memory is given back once this long has passed without another large buffer released.
constexpr int kTrimDelayMilliseconds = 1000;

}  // namespace

IoThread::IoThread(int number, const ServerContext& context, AccessFailures& failures,
                   HttpServiceFactory http)
    : m_number(number), m_context(context), m_failures(failures), m_httpFactory(std::move(http)) {}

// Connections first: their dispatchers' modules and the HTTP service use the database.
IoThread::~IoThread() {
    qDeleteAll(findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly));
    m_http.reset();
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

void IoThread::adopt(qintptr descriptor, int id, ConnectionPort port, bool refuse) {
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
        metrics::server().connectionsRefused.with({portName(port), QStringLiteral("socket")}).add();
        emit connectionClosed(m_number, refuse);
        return;
    }
    ++m_open;
    if (port == ConnectionPort::Http) {
        adoptHttp(socket, id, refuse);
    } else {
        adoptRpc(socket, id, refuse);
    }
}

void IoThread::adoptHttp(QTcpSocket* socket, int id, bool refuse) {
    if (!m_http) m_http = m_httpFactory(*m_database);
    auto* connection = new HttpConnection(socket, id, m_context.limits, *m_http, this);
    connect(connection, &HttpConnection::closed, this, [this, refuse] { release(refuse); });
    if (refuse) {
        connection->refuse();
    } else {
        connection->start();
    }
}

void IoThread::adoptRpc(QTcpSocket* socket, int id, bool refuse) {
    auto* connection = new ClientConnection(
        socket, id, ClientConnection::Shared{m_context, *m_database, m_failures}, this);
    connect(connection, &ClientConnection::closed, this, [this, refuse] { release(refuse); });
    connect(connection, &ClientConnection::largeBuffersReleased, m_trimTimer,
            qOverload<>(&QTimer::start));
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
    for (HttpConnection* connection : findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly))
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
