/*
 * Accepts clients in a loop driven by a read notifier on the listening socket and emits each raw
 * descriptor. A shortage of descriptors or kernel memory switches the notifier off, and accepting
 * goes on only after resume().
 */
#include "net/ConnectionListener.h"

#include <sys/socket.h>

#include <QSocketNotifier>
#include <cerrno>

#include "base/Log.h"

namespace kov::appserver {

bool ConnectionListener::listen(const QHostAddress& address, quint16 port, int backlog) {
    m_server.setListenBacklogSize(backlog);
    if (!m_server.listen(address, port)) return false;
    // Qt's own notifier is off for good; this one takes its place.
    m_server.pauseAccepting();
    m_notifier = new QSocketNotifier(m_server.socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ConnectionListener::acceptWaiting);
    return true;
}

void ConnectionListener::close() {
    delete m_notifier;
    m_notifier = nullptr;
    m_server.close();
}

void ConnectionListener::pause() {
    if (m_notifier) m_notifier->setEnabled(false);
}

void ConnectionListener::resume() {
    if (m_notifier) m_notifier->setEnabled(true);
}

void ConnectionListener::acceptWaiting() {
    const int listener = static_cast<int>(m_server.socketDescriptor());
    // Looked at before each accept, so a pause() made from a slot of accepted() ends the loop and
    // leaves the other clients in the kernel's queue.
    while (m_notifier && m_notifier->isEnabled()) {
        const int descriptor = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            emit accepted(descriptor);
            continue;
        }
        switch (errno) {
            case EINTR:
            case ECONNABORTED:
                continue;
            case EAGAIN:
#if EAGAIN != EWOULDBLOCK
            // Where both names have one value, a second label would be a duplicate case and not
            // compile.
            case EWOULDBLOCK:
#endif
                return;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // Paused before the signal, so that a slot which calls resume() at once is not
                // overruled.
                pause();
                emit outOfDescriptors();
                return;
            default:
                qCWarning(lcAppServer).noquote() << "accepting failed:" << qt_error_string(errno);
                return;
        }
    }
}

}  // namespace kov::appserver
