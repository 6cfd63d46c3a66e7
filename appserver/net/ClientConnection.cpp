// Socket handling of one connection: framing, replies, closing without losing the last answer.
#include "net/ClientConnection.h"

#include <sys/socket.h>

#include <QTcpSocket>
#include <QTimer>

#include "storage/Database.h"
#include "rpc/Dispatcher.h"
#include "Log.h"
#include "rpc/ServerContext.h"
#include "net/TlsSettings.h"

namespace kov::appserver {

namespace {

// How long a closing connection waits for its peer before it is cut.
constexpr int kGraceMilliseconds = 2000;

}  // namespace

ClientConnection::ClientConnection(qintptr descriptor, int id, const ServerContext& context)
    : m_descriptor(descriptor), m_id(id), m_context(context), m_splitter(context.maxMessageBytes) {}

ClientConnection::~ClientConnection() = default;

QString ClientConnection::label() const {
    return QStringLiteral("connection %1").arg(m_id);
}

void ClientConnection::start() {
    m_socket = m_context.tls ? m_context.tls->accept(m_descriptor, this) : new QTcpSocket(this);
    m_graceTimer = new QTimer(this);
    m_graceTimer->setSingleShot(true);
    m_graceTimer->setInterval(kGraceMilliseconds);
    connect(m_graceTimer, &QTimer::timeout, this, &ClientConnection::finish);
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientConnection::readFrames);
    connect(m_socket, &QTcpSocket::disconnected, this, &ClientConnection::finish);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ClientConnection::shutDownWhenFlushed);
    if ((!m_context.tls && !m_socket->setSocketDescriptor(m_descriptor)) ||
        m_socket->state() != QAbstractSocket::ConnectedState) {
        qCWarning(lcAppServer).noquote()
            << label() << "could not take the socket:" << m_socket->errorString();
        finish();
        return;
    }
    // Answers go out at once: Nagle's wait for an acknowledgement would hold the tail of every
    // answer that spans several segments.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    qCInfo(lcAppServer).noquote() << label() << "opened from"
                                  << QStringLiteral("%1:%2")
                                         .arg(m_socket->peerAddress().toString())
                                         .arg(m_socket->peerPort());
    m_database = std::make_unique<Database>(m_context.database, label(), label());
    if (std::optional<StoreFailure> failed = m_database->open()) {
        qCWarning(lcAppServer).noquote() << label() << "has no database; closing";
        finish();
        return;
    }
    m_dispatcher = std::make_unique<Dispatcher>(m_context, *m_database, label());
    readFrames();
}

void ClientConnection::stop() {
    if (m_finished || m_stopping) return;
    m_stopping = true;
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        finish();
        return;
    }
    m_graceTimer->start();
    m_socket->disconnectFromHost();
}

void ClientConnection::readFrames() {
    const QByteArray bytes = m_socket->readAll();
    if (m_lingering || m_stopping || !m_dispatcher) return;
    m_splitter.append(bytes);
    for (;;) {
        wire::FrameSplitter::Result next = m_splitter.next();
        if (next.status == wire::FrameSplitter::Status::NeedMore) return;
        if (next.status == wire::FrameSplitter::Status::TooLong) {
            qCWarning(lcAppServer).noquote() << label() << "sent a message over"
                                             << m_context.maxMessageBytes << "bytes; closing";
            m_socket->write(Dispatcher::tooLongLine(m_context.maxMessageBytes));
            closeAfterReply();
            return;
        }
        ++m_requests;
        const Dispatcher::Reply reply = m_dispatcher->handleFrame(next.frame);
        if (!reply.line.isEmpty()) {
            m_socket->write(reply.line);
            // Out now rather than on the event loop's next turn: the client is waiting for it.
            m_socket->flush();
        }
        if (reply.closeConnection) {
            closeAfterReply();
            return;
        }
    }
}

void ClientConnection::closeAfterReply() {
    m_lingering = true;
    m_graceTimer->start();
    shutDownWhenFlushed();
}

// Half-closes once the answer has left, so the peer reads it and then sees the end of stream.
void ClientConnection::shutDownWhenFlushed() {
    if (!m_lingering || m_socket->bytesToWrite() > 0) return;
    ::shutdown(static_cast<int>(m_socket->socketDescriptor()), SHUT_WR);
}

void ClientConnection::finish() {
    if (m_finished) return;
    m_finished = true;
    m_graceTimer->stop();
    qCInfo(lcAppServer).noquote() << label() << "closed after" << m_requests << "message(s)";
    m_dispatcher.reset();
    m_database.reset();
    // Deferred, since this may run inside the socket's own signal; the thread deletes both as
    // it ends, before QThread::wait() returns.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_graceTimer->deleteLater();
    emit finished();
}

}  // namespace kov::appserver
