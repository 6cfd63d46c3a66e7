#include "net/SocketFactory.h"

#include <unistd.h>

#include <QSslSocket>
#include <QTcpSocket>

#include "net/TlsSettings.h"

namespace kov::appserver {

namespace {

// What a socket that reads through its own interface buffers before TCP holds the client back.
constexpr qint64 kReadBufferBytes = 64 * 1024;

}  // namespace

QTcpSocket* SocketFactory::create(qintptr descriptor, QObject* parent, const TlsSettings* tls,
                                  QString* error) {
    QTcpSocket* socket = tls ? tls->accept(descriptor, parent) : new QTcpSocket(parent);
    const bool taken = tls ? socket->state() == QAbstractSocket::ConnectedState
                           : socket->setSocketDescriptor(descriptor);
    if (!taken) {
        *error = socket->errorString();
        delete socket;
        ::close(static_cast<int>(descriptor));
        return nullptr;
    }
    socket->setReadBufferSize(kReadBufferBytes);
    // Answers go out at once: Nagle's wait for an acknowledgement would hold the tail of every
    // answer that spans several segments.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return socket;
}

}  // namespace kov::appserver
