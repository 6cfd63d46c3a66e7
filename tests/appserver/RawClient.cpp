/*
 * Gives tests a TCP connection to the local server whose reading, sending and closing they control
 * step by step. The constructor connects in blocking mode and then makes the socket non-blocking,
 * so that sending and receiving can wait in poll() under a deadline. The descriptor is the whole
 * state: -1 means not connected, and the operations then do nothing. A separate function reads a
 * process's memory use from /proc.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace kov::appserver::test {

RawClient::RawClient(quint16 port, int receiveBufferBytes) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    if (descriptor < 0) return;
    // Set before connecting, because the TCP window scale is settled in the handshake.
    if (receiveBufferBytes > 0) {
        ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes,
                     sizeof receiveBufferBytes);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    // Stored last, so a failed step above leaves connected() false.
    m_descriptor = descriptor;
}

RawClient::~RawClient() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

qsizetype RawClient::sendWithin(const QByteArray& bytes, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype sent = 0;
    while (m_descriptor >= 0 && sent < bytes.size() && !deadline.hasExpired()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error result; a SIGPIPE would
        // end the test process.
        const ssize_t written = ::send(m_descriptor, bytes.constData() + sent,
                                       std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
            continue;
        }
        // A full send buffer or an interrupted call is worth another try; other errors end the
        // loop with what was sent so far.
        if (written < 0 && errno != EAGAIN && errno != EINTR) break;
        pollfd watched{m_descriptor, POLLOUT, 0};
        ::poll(&watched, 1, int(qMin<qint64>(50, deadline.remainingTime())));
    }
    return sent;
}

void RawClient::shutDownSending() {
    if (m_descriptor >= 0) ::shutdown(m_descriptor, SHUT_WR);
}

void RawClient::reset() {
    if (m_descriptor < 0) return;
    // Lingering for zero seconds makes close() send a reset. The descriptor is then cleared so
    // that the destructor does not close it again.
    const linger abortive{1, 0};
    ::setsockopt(m_descriptor, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(m_descriptor);
    m_descriptor = -1;
}

QByteArray RawClient::readUntilClosed(int timeoutMs, bool* closed) {
    *closed = false;
    QByteArray received;
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[65536];
    while (m_descriptor >= 0 && !deadline.hasExpired()) {
        pollfd watched{m_descriptor, POLLIN, 0};
        // A timeout or a failed poll() goes back to the deadline check.
        if (::poll(&watched, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0) continue;
        // Zero bytes is an orderly close; an error such as a reset counts as closed too.
        const ssize_t got = ::recv(m_descriptor, buffer, sizeof buffer, 0);
        if (got > 0) {
            received.append(buffer, got);
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            *closed = true;
            break;
        }
    }
    return received;
}

// The kernel reports the value in kB: a line with 2048 kB gives 2097152.
qint64 residentBytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression line(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : 0;
}

}  // namespace kov::appserver::test
