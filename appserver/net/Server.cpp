// Thread per connection: each has its own event loop and its own database connection.
#include "net/Server.h"

#include <QTcpSocket>
#include <QThread>

#include "net/ClientConnection.h"
#include "Log.h"

namespace kov::appserver {

Server::Server(ServerContext context, int maxConnections, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_maxConnections(maxConnections) {
    connect(&m_listener, &ConnectionListener::accepted, this, &Server::accept);
}

Server::~Server() {
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        it.key()->quit();
        it.key()->wait();
        delete it.value();
    }
}

bool Server::listen(const QHostAddress& address, quint16 port) {
    if (!m_listener.listen(address, port)) return false;
    const QHostAddress bound = m_listener.serverAddress();
    const QString host = bound.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(bound.toString())
                             : bound.toString();
    qCInfo(lcAppServer).noquote()
        << QStringLiteral("listening on %1:%2").arg(host).arg(m_listener.serverPort());
    return true;
}

void Server::stop() {
    if (m_stopping) return;
    m_stopping = true;
    m_listener.close();
    qCInfo(lcAppServer).noquote() << "stopping:" << m_connections.size() << "connection(s) open";
    emit stopRequested();
    if (m_connections.isEmpty()) emit stopped();
}

void Server::accept(qintptr descriptor) {
    if (m_stopping || m_connections.size() >= m_maxConnections) {
        reject(descriptor);
        return;
    }
    auto* thread = new QThread(this);
    auto* connection = new ClientConnection(descriptor, m_nextId++, m_context);
    connection->moveToThread(thread);
    connect(thread, &QThread::started, connection, &ClientConnection::start);
    connect(connection, &ClientConnection::finished, thread, &QThread::quit);
    connect(this, &Server::stopRequested, connection, &ClientConnection::stop);
    connect(thread, &QThread::finished, this, [this, thread] { release(thread); });
    m_connections.insert(thread, connection);
    thread->start();
}

void Server::reject(qintptr descriptor) {
    if (m_stopping) {
        qCInfo(lcAppServer).noquote() << "connection refused: stopping";
    } else {
        qCWarning(lcAppServer).noquote()
            << "connection refused: limit of" << m_maxConnections << "reached";
    }
    QTcpSocket socket;
    socket.setSocketDescriptor(descriptor);
    socket.abort();
}

// The thread has ended; wait() also covers the objects it deletes on its way out.
void Server::release(QThread* thread) {
    thread->wait();
    delete m_connections.take(thread);
    thread->deleteLater();
    if (m_stopping && m_connections.isEmpty()) emit stopped();
}

}  // namespace kov::appserver
