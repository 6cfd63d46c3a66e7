// The socket's read notifier is found among its children (its socket engine's); when it is not
// found, the socket is read through its own interface, as an encrypted one is.
#include "net/SocketInput.h"

#include <poll.h>
#include <sys/socket.h>

#include <QSocketNotifier>
#include <QTcpSocket>
#include <cerrno>

namespace kov::appserver {

namespace {

// findChildren() searches recursively, which is needed because the notifier hangs below the
// socket's engine, not directly below the socket.
QSocketNotifier* readNotifierOf(QTcpSocket* socket) {
    for (QSocketNotifier* notifier : socket->findChildren<QSocketNotifier*>()) {
        if (notifier->type() == QSocketNotifier::Read) return notifier;
    }
    return nullptr;
}

}  // namespace

SocketInput::SocketInput(QTcpSocket* socket, QObject* parent) : QObject(parent), m_socket(socket) {
    // Compares the exact class: a qobject_cast would also accept QSslSocket, whose raw descriptor
    // yields encrypted bytes.
    QSocketNotifier* own =
        socket->metaObject() == &QTcpSocket::staticMetaObject ? readNotifierOf(socket) : nullptr;
    if (!own) {
        connect(socket, &QTcpSocket::readyRead, this, &SocketInput::readable);
        return;
    }
    own->setEnabled(false);
    m_notifier = new QSocketNotifier(socket->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // Cleared before the signal, so that a slot reading at once reaches recv() instead of
        // getting Empty.
        m_drained = false;
        emit readable();
    });
}

SocketInput::Status SocketInput::read(qsizetype maxBytes, QByteArray* into) {
    if (m_socket->state() != QAbstractSocket::ConnectedState) return Status::Closed;
    return m_notifier ? readDescriptor(maxBytes, into) : readSocket(maxBytes, into);
}

void SocketInput::setWanted(bool wanted) {
    // Once the stream has ended, the notifier stays off whatever the caller wants. Without a
    // notifier this call changes nothing.
    if (m_notifier) m_notifier->setEnabled(wanted && !m_ended);
}

// Asked for no event, poll() still reports the error and hang-up conditions.
bool SocketInput::peerGone() const {
    pollfd watched{static_cast<int>(m_socket->socketDescriptor()), 0, 0};
    // poll() ignores a negative descriptor and would report nothing, so a socket without one is
    // settled first.
    if (watched.fd < 0) return true;
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

SocketInput::Status SocketInput::readDescriptor(qsizetype maxBytes, QByteArray* into) {
    if (m_ended) return Status::EndOfStream;
    // The shortcut serves a single read: with the flag cleared, the next call asks the kernel
    // again.
    if (m_drained) {
        m_drained = false;
        return Status::Empty;
    }
    const qsizetype start = into->size();
    // Grown first so recv() writes in place, then cut back to what arrived; on error or end of
    // stream `into` regains its old size.
    into->resize(start + maxBytes);
    ssize_t got = -1;
    do {
        got = ::recv(static_cast<int>(m_socket->socketDescriptor()), into->data() + start,
                     std::size_t(maxBytes), MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    into->resize(start + qMax<qsizetype>(got, 0));
    // Asked for 4096 bytes, a read of 300 sets the flag; a full 4096 does not, as more may be
    // waiting.
    m_drained = got > 0 && got < maxBytes;
    if (got > 0) return Status::Data;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Status::Empty;
    if (got < 0) return Status::Closed;
    m_ended = true;
    // A descriptor at end of stream stays readable, so an enabled notifier would fire again and
    // again.
    m_notifier->setEnabled(false);
    return Status::EndOfStream;
}

SocketInput::Status SocketInput::readSocket(qsizetype maxBytes, QByteArray* into) {
    const QByteArray chunk = m_socket->read(maxBytes);
    if (!chunk.isEmpty()) {
        into->append(chunk);
        return Status::Data;
    }
    return m_socket->state() == QAbstractSocket::ConnectedState ? Status::Empty : Status::Closed;
}

}  // namespace kov::appserver
