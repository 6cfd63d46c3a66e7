/*
 * Builds plain HTTP/1.1 requests and reads the replies over a blocking local socket. A one-off
 * request opens a client, sends and reads a single reply, while a client kept open can read
 * several in turn. Received bytes collect in one buffer; a read takes the head and then the body
 * off its front and leaves the rest for the next read. A reply that does not arrive in time comes
 * back as a default one.
 */
#include "HttpClient.h"

#include <QDeadlineTimer>
#include <QHostAddress>

namespace kov::test {

// The first field of that name wins, whatever its case. A missing field and an empty one both give
// an empty value.
QByteArray HttpReply::header(const QByteArray& name) const {
    for (const auto& [field, value] : headers)
        if (field.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

namespace {

// The status line and header fields, without the blank line that ends them.
HttpReply parseHead(const QByteArray& head) {
    HttpReply reply;
    const QList<QByteArray> lines = head.split('\n');
    // "HTTP/1.1 200 OK" gives 200. QList::value returns an empty default past the end, so a
    // malformed line gives 0 and no crash.
    reply.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at the line feed leaves a carriage return at the end, which trimming removes.
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) reply.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return reply;
}

}  // namespace

HttpReply parseHttpReply(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0) return {};
    HttpReply reply = parseHead(bytes.left(end));
    // The 4 skips the blank line's bytes. Without a Content-Length the number is 0 and the body
    // stays empty.
    reply.body = bytes.mid(end + 4, reply.header("Content-Length").toLongLong());
    return reply;
}

QByteArray httpRequest(const QByteArray& target, const QList<QByteArray>& headers,
                       const QByteArray& method) {
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray& line : headers) request += line + "\r\n";
    return request + "Connection: close\r\n\r\n";
}

HttpReply httpGet(quint16 port, const QByteArray& target, const QList<QByteArray>& headers,
                  const QByteArray& method) {
    HttpConnectionClient client(port);
    client.send(httpRequest(target, headers, method));
    return client.read(10000, method == "HEAD");
}

HttpConnectionClient::HttpConnectionClient(quint16 port) {
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    m_socket.waitForConnected(5000);
}

void HttpConnectionClient::send(const QByteArray& bytes) {
    m_socket.write(bytes);
    m_socket.waitForBytesWritten(5000);
}

bool HttpConnectionClient::fill(int timeoutMs) {
    // Bytes already waiting are checked first, because waitForReadyRead waits for new ones and
    // could time out with data at hand.
    if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(timeoutMs)) return false;
    m_buffer += m_socket.readAll();
    return true;
}

HttpReply HttpConnectionClient::read(int timeoutMs, bool head) {
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype end = -1;
    while ((end = m_buffer.indexOf("\r\n\r\n")) < 0) {
        if (deadline.hasExpired() || !fill(int(deadline.remainingTime()))) return {};
    }
    HttpReply reply = parseHead(m_buffer.left(end));
    m_buffer.remove(0, end + 4);
    // These replies may announce a length but carry no body, so waiting for it would use up the
    // whole timeout.
    const bool bodiless = head || reply.status == 304 || reply.status == 204;
    const qsizetype length = bodiless ? 0 : reply.header("Content-Length").toLongLong();
    while (m_buffer.size() < length) {
        if (deadline.hasExpired() || !fill(int(deadline.remainingTime()))) return {};
    }
    reply.body = m_buffer.left(length);
    m_buffer.remove(0, length);
    return reply;
}

bool HttpConnectionClient::waitClosed(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_socket.state() == QAbstractSocket::ConnectedState) {
        if (deadline.hasExpired()) return false;
        // Waits at least 1 ms, even if the time runs out just after the check. Bytes that arrive
        // before the close are kept for a later read.
        if (m_socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            m_buffer += m_socket.readAll();
    }
    return true;
}

}  // namespace kov::test
