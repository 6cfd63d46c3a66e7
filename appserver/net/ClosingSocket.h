// The closing half of a connection, the same on both ports: our sending side is shut once the
// answers have left, and whatever still arrives is read and dropped, so that the close is no
// reset that could destroy the answer on its way; the client's own close ends it.
#pragma once

#include <QtGlobal>

class QTcpSocket;

namespace kov::appserver {

class SocketInput;

namespace ClosingSocket {

// Reads and drops a few chunks of what has arrived; true when the client's side has ended or
// the connection is gone, false when more may come.
bool drainEnded(SocketInput& input);
// Shuts our sending side once nothing waits to be written (`unsent`: what the connection still
// has to send, the socket's backlog included), once; `shutDown` remembers it. True when it shut
// just now.
bool shutDownWhenFlushed(QTcpSocket& socket, qint64 unsent, bool& shutDown);

}  // namespace ClosingSocket
}  // namespace kov::appserver
