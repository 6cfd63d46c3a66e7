/*
 * Holds one loopback connection on which sending, reading and the TLS handshake are bounded by a
 * deadline. The constructor connects while the socket still blocks, then makes it non-blocking;
 * from there each loop tries, and when nothing moves polls for the event it was told to wait for.
 * transfer() hides whether the bytes go through OpenSSL or straight to the socket. A descriptor of
 * -1 stands for no connection, and the public calls then do nothing.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>

namespace kov::appserver::test {

namespace {

constexpr int kHandshakeMs = 5000;

// Trusts any certificate: these clients test the server's bounds, not its identity.
SSL_CTX* clientContext() {
    // Made once, on first use, and shared by the clients for the life of the process.
    static SSL_CTX* const context = [] {
        SSL_CTX* made = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        // Partial writes let SSL_write report progress before all bytes are gone. The other mode
        // accepts a retry from another address, as happens when a later sendWithin() has made a
        // new copy; OpenSSL otherwise rejects it.
        SSL_CTX_set_mode(made, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        return made;
    }();
    return context;
}

}  // namespace

RawClient::RawClient(quint16 port, int receiveBufferBytes, Transport transport) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    if (descriptor < 0) return;
    // Set before connecting, because the TCP window scale is settled while the connection is made.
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
    // Stored only once connected, so the early returns above leave -1 behind; handshake() already
    // needs it.
    m_descriptor = descriptor;
    if (transport == Transport::Tls && !handshake()) close();
}

RawClient::~RawClient() {
    close();
}

bool RawClient::handshake() {
    m_tls = SSL_new(clientContext());
    SSL_set_fd(m_tls, m_descriptor);
    const QDeadlineTimer deadline(kHandshakeMs);
    while (!deadline.hasExpired()) {
        const int done = SSL_connect(m_tls);
        if (done == 1) return true;
        const int error = SSL_get_error(m_tls, done);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) break;
        // The event follows what OpenSSL asks for, since a handshake step may have to read before
        // it can write.
        pollfd watched{m_descriptor, short(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
        ::poll(&watched, 1, int(qMax<qint64>(1, deadline.remainingTime())));
    }
    // OpenSSL's error queue belongs to the thread: an entry left here could make SSL_get_error
    // misjudge a later call on another connection.
    ERR_clear_error();
    return false;
}

void RawClient::close() {
    // The TLS object goes before the descriptor it uses. SSL_free sends no close_notify and does
    // not close the socket itself.
    if (m_tls) SSL_free(m_tls);
    m_tls = nullptr;
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
}

qsizetype RawClient::transfer(bool writing, char* data, qsizetype size, short* wait) {
    if (!m_tls) {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
        // and end the test process.
        const ssize_t moved = writing ? ::send(m_descriptor, data, std::size_t(size), MSG_NOSIGNAL)
                                      : ::recv(m_descriptor, data, std::size_t(size), 0);
        if (moved >= 0) return moved;
        *wait = writing ? POLLOUT : POLLIN;
        // An interrupted call counts as one to try again, like a full or empty socket buffer.
        return errno == EAGAIN || errno == EINTR ? -1 : -2;
    }
    const int moved =
        writing ? SSL_write(m_tls, data, int(size)) : SSL_read(m_tls, data, int(size));
    if (moved > 0) return moved;
    const int error = SSL_get_error(m_tls, moved);
    ERR_clear_error();
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        *wait = error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
        return -1;
    }
    // A close_notify, or the stream's end without one: either way nothing more comes.
    if (!writing &&
        (error == SSL_ERROR_ZERO_RETURN || error == SSL_ERROR_SYSCALL || error == SSL_ERROR_SSL))
        return 0;
    return -2;
}

qsizetype RawClient::sendWithin(const QByteArray& bytes, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype sent = 0;
    // transfer() takes a writable pointer for both directions, so data() is called on a copy and
    // not on the caller's bytes.
    QByteArray buffer = bytes;
    while (m_descriptor >= 0 && sent < buffer.size() && !deadline.hasExpired()) {
        short wait = POLLOUT;
        const qsizetype written = transfer(true, buffer.data() + sent, buffer.size() - sent, &wait);
        if (written > 0) {
            sent += written;
            continue;
        }
        // Only -1 means wait and try again.
        if (written < -1 || written == 0) break;
        pollfd watched{m_descriptor, wait, 0};
        ::poll(&watched, 1, int(qMin<qint64>(50, deadline.remainingTime())));
    }
    return sent;
}

void RawClient::shutDownSending() {
    if (m_descriptor >= 0) ::shutdown(m_descriptor, SHUT_WR);
}

void RawClient::reset() {
    if (m_descriptor < 0) return;
    // Lingering switched on with zero seconds makes close() send a reset instead of the usual end
    // of stream.
    const linger abortive{1, 0};
    ::setsockopt(m_descriptor, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    close();
}

QByteArray RawClient::readUntilClosed(int timeoutMs, bool* closed, int lines) {
    *closed = false;
    QByteArray received;
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[65536];
    while (m_descriptor >= 0 && !deadline.hasExpired() &&
           (lines == 0 || received.count('\n') < lines)) {
        short wait = POLLIN;
        // The end of the stream (0) and an error (-2), such as a reset from the server, both count
        // as closed; -1 waits for more.
        const qsizetype got = transfer(false, buffer, sizeof buffer, &wait);
        if (got > 0) {
            received.append(buffer, got);
        } else if (got == 0 || got < -1) {
            *closed = true;
            break;
        } else {
            pollfd watched{m_descriptor, wait, 0};
            ::poll(&watched, 1, int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }
    return received;
}

qint64 residentBytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression line(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    // The kernel reports kB of 1024 bytes: 2048 kB gives 2097152.
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : 0;
}

}  // namespace kov::appserver::test
