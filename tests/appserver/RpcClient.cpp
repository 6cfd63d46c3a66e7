// Reads line by line; the server answers each message with exactly one line.
#include "RpcClient.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QSslSocket>

#include "TestRequests.h"

namespace kov::appserver::test {

RpcClient::RpcClient(quint16 port, Transport transport, const QHostAddress& source) {
    if (transport == Transport::Tcp) {
        m_socket = std::make_unique<QTcpSocket>();
        // The local address has to be bound before connecting, while the socket has none yet.
        if (!source.isNull()) m_socket->bind(source);
        m_socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket->waitForConnected(5000);
        return;
    }
    auto tls = std::make_unique<QSslSocket>();
    tls->setPeerVerifyMode(QSslSocket::VerifyNone);
    tls->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    // Without abort(), a TCP connection whose handshake did not finish could still pass for
    // connected in isConnected().
    if (!tls->waitForEncrypted(5000)) tls->abort();
    m_socket = std::move(tls);
}

void RpcClient::send(const QByteArray& bytes) {
    m_socket->write(bytes);
    // write() only queues the bytes. The 10 seconds apply to each wait, and a failed wait ends the
    // loop.
    while (m_socket->bytesToWrite() > 0 && m_socket->waitForBytesWritten(10000)) {
    }
}

std::optional<QJsonValue> RpcClient::readReply(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // An earlier read may have brought several lines at once, so one already in the buffer is
    // answered without touching the socket.
    qsizetype end = m_buffer.indexOf('\n');
    while (end < 0) {
        if (deadline.hasExpired() || !fill(int(deadline.remainingTime()))) return std::nullopt;
        end = m_buffer.indexOf('\n');
    }
    const QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (document.isArray()) return document.array();
    // A line that is not valid JSON comes out as an empty object, not as null.
    return document.object();
}

QJsonObject RpcClient::call(const QString& method, const QJsonArray& params, int id) {
    send(requestLine(id, method, params));
    // The reply's id is not compared: the next line is taken as the answer, so replies to earlier
    // send() calls must be read first.
    const QJsonObject response = readReply().value_or(QJsonValue()).toObject();
    return response.contains("result") ? response.value("result").toObject() : response;
}

bool RpcClient::waitClosed(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Bytes that still arrive go to the buffer and the wait goes on. fill() also gives false when
    // time runs out, so the socket's state decides at the end.
    while (fill(int(qMax<qint64>(1, deadline.remainingTime())))) {
        if (deadline.hasExpired()) return false;
    }
    return m_socket->state() != QAbstractSocket::ConnectedState;
}

// False when no byte arrived: closed, or out of time.
bool RpcClient::fill(int timeoutMs) {
    // waitForReadyRead() waits for new data, so bytes that are already there must be looked for
    // first.
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(timeoutMs)) return false;
    m_buffer += m_socket->readAll();
    return true;
}

}  // namespace kov::appserver::test
