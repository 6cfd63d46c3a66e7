#include "net/SocketFactory.h"

#include <unistd.h>

#include <QTcpSocket>

namespace kov::appserver {

QTcpSocket* SocketFactory::create(qintptr descriptor, QObject* parent, QString* error) {
    auto* socket = new QTcpSocket(parent);
    if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                     QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        *error = socket->errorString();
        delete socket;
        ::close(static_cast<int>(descriptor));
        return nullptr;
    }
    // Answers go out at once: Nagle's wait for an acknowledgement would hold the tail of every
    // answer that spans several segments.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return socket;
}

}  // namespace kov::appserver
