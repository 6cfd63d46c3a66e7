// What a connection's socket holds in memory, and when the system has taken some of what it has
// to send. A TLS socket keeps the bytes written to it (bytesToWrite()) until it encrypts them,
// and then the encrypted bytes (encryptedBytesToWrite()) until the system takes them; its
// bytesWritten() only tells that bytes were encrypted, encryptedBytesWritten() that the system
// took them. A plain socket has the first of each alone.
#pragma once

#include <QObject>
#include <QSslSocket>
#include <QTcpSocket>

namespace kov::appserver::SocketBuffers {

// Bytes to send that the socket holds, encrypted or not.
qint64 unsent(const QTcpSocket& socket);
// Bytes the socket has read from the system and not yet handed on, encrypted or not.
qint64 unread(const QTcpSocket& socket);

// Calls `slot` on `receiver` each time the system has taken bytes to send.
template <typename Receiver>
void onSent(QTcpSocket* socket, Receiver* receiver, void (Receiver::*slot)()) {
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, receiver, slot);
    } else {
        QObject::connect(socket, &QTcpSocket::bytesWritten, receiver, slot);
    }
}

}  // namespace kov::appserver::SocketBuffers
