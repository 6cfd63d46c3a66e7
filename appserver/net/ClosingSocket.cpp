/*
 * Carries a connection through its last phase: the sending side is shut, and input that still
 * arrives is thrown away. The two functions keep no state themselves; the caller owns the flag and
 * calls them again as bytes leave or arrive.
 */
#include "net/ClosingSocket.h"

#include <sys/socket.h>

#include <QTcpSocket>

#include "net/SocketInput.h"

namespace kov::appserver::ClosingSocket {

namespace {

constexpr qsizetype kDrainChunkBytes = 64 * 1024;
// What a closing connection drops in one go before the thread's other connections get their turn.
constexpr int kDrainChunksPerTurn = 16;

}  // namespace

bool drainEnded(SocketInput& input) {
    QByteArray dropped;
    for (int chunk = 0; chunk < kDrainChunksPerTurn; ++chunk) {
        dropped.clear();
        switch (input.read(kDrainChunkBytes, &dropped)) {
            case SocketInput::Status::Data:
                continue;
            case SocketInput::Status::Empty:
                return false;
            case SocketInput::Status::EndOfStream:
            case SocketInput::Status::Closed:
                return true;
        }
    }
    // Sixteen reads of up to 64 KiB, about 1 MiB, were dropped and more may be waiting.
    return false;
}

bool shutDownWhenFlushed(QTcpSocket& socket, qint64 unsent, bool& shutDown) {
    if (shutDown || unsent > 0) return false;
    // Set whatever shutdown() returns, so later calls report false.
    shutDown = true;
    ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    return true;
}

}  // namespace kov::appserver::ClosingSocket
