/*
 * Sends answers by one of two paths, chosen once in the constructor: straight to the descriptor,
 * or through the socket's own buffered interface. Both announce progress with drained(): the
 * direct path arms a write notifier after a short send, the other relies on
 * SocketBuffers::onSent(). The direct path keeps no bytes here, so its backlog is zero.
 */
#include "net/SocketOutput.h"

#include <sys/socket.h>

#include <QSocketNotifier>
#include <QTcpSocket>
#include <cerrno>

#include "net/SocketBuffers.h"

namespace kov::appserver {

// The exact meta-object is compared, not the inheritance, so a subclass such as QSslSocket is
// never written past its encryption.
SocketOutput::SocketOutput(QTcpSocket* socket, QObject* parent)
    : QObject(parent),
      m_socket(socket),
      m_direct(socket->metaObject() == &QTcpSocket::staticMetaObject) {
    if (!m_direct) SocketBuffers::onSent(m_socket, this, &SocketOutput::drained);
}

qint64 SocketOutput::write(const char* data, qint64 size) {
    if (m_direct) return writeDescriptor(data, size);
    return m_socket->write(data, size);
}

qint64 SocketOutput::write(const QByteArray& line) {
    if (m_direct) return writeDescriptor(line.constData(), line.size());
    return m_socket->write(line);
}

void SocketOutput::flush() {
    if (!m_direct) m_socket->flush();
}

qint64 SocketOutput::backlog() const {
    return m_direct ? 0 : SocketBuffers::unsent(*m_socket);
}

void SocketOutput::stop() {
    if (m_writable) m_writable->setEnabled(false);
    disconnect(m_socket, nullptr, this, nullptr);
}

qint64 SocketOutput::writeDescriptor(const char* data, qint64 size) {
    const int descriptor = static_cast<int>(m_socket->socketDescriptor());
    if (descriptor < 0) return -1;
    ssize_t sent = -1;
    do {
        // MSG_NOSIGNAL makes a closed peer an error return rather than a SIGPIPE that could end
        // the process.
        sent = ::send(descriptor, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    const qint64 taken = qMax<qint64>(sent, 0);
    // A full system buffer counts as 0 taken, not as a failure.
    if (taken < size) {
        if (!m_writable) {
            m_writable = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
            connect(m_writable, &QSocketNotifier::activated, this, [this] {
                // The notifier would keep firing while the socket stays writable, so each short
                // write arms it for one signal.
                m_writable->setEnabled(false);
                emit drained();
            });
        }
        m_writable->setEnabled(true);
    }
    return taken;
}

}  // namespace kov::appserver
