/*
 * Adds up Qt's plain and encrypted buffer counts for each direction; for a plain socket the cast
 * gives null and the encrypted share counts as zero.
 */
#include "net/SocketBuffers.h"

namespace kov::appserver::SocketBuffers {

namespace {

const QSslSocket* tlsOf(const QTcpSocket& socket) {
    return qobject_cast<const QSslSocket*>(&socket);
}

}  // namespace

qint64 unsent(const QTcpSocket& socket) {
    const QSslSocket* tls = tlsOf(socket);
    return socket.bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

qint64 unread(const QTcpSocket& socket) {
    const QSslSocket* tls = tlsOf(socket);
    return socket.bytesAvailable() + (tls ? tls->encryptedBytesAvailable() : 0);
}

}  // namespace kov::appserver::SocketBuffers
