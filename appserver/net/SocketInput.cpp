// The peek looks at one byte without taking it: 0 means the stream has ended and holds nothing
// more. A read of a socket with nothing waiting also re-arms its read notification.
#include "net/SocketInput.h"

#include <sys/socket.h>

#include <QTcpSocket>

namespace kov::appserver {

namespace {

bool streamHasEnded(const QTcpSocket& socket) {
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor < 0) return false;
    char byte = 0;
    return ::recv(descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

SocketInput::Status SocketInput::read(QTcpSocket& socket, qsizetype maxBytes, QByteArray* into) {
    if (socket.state() != QAbstractSocket::ConnectedState) return Status::Closed;
    const bool unbuffered = socket.openMode().testFlag(QIODevice::Unbuffered);
    if (unbuffered && streamHasEnded(socket)) return Status::EndOfStream;
    const QByteArray chunk = socket.read(maxBytes);
    if (!chunk.isEmpty()) {
        into->append(chunk);
        return Status::Data;
    }
    // The end arriving between the peek and the read makes the socket close itself: seen here.
    if (socket.state() != QAbstractSocket::ConnectedState) return Status::Closed;
    return Status::Empty;
}

}  // namespace kov::appserver
