// Reads what a client has sent, telling "nothing yet" from "the client shut its sending side".
#pragma once

#include <QByteArray>

class QTcpSocket;

namespace kov::appserver {

class SocketInput {
public:
    enum class Status {
        Data,         // bytes were appended
        Empty,        // nothing has arrived yet; a later readyRead tells when something does
        EndOfStream,  // the client will send nothing more; our side can still write
        Closed,       // the connection is gone (reset, or closed by the socket itself)
    };

    // Appends at most `maxBytes` of what has arrived to `into`.
    //
    // A plain socket, left to itself, closes both directions when it reads the end of the
    // stream, and the answers to lines still held could no longer be sent. On an unbuffered
    // socket the end is seen first by peeking at the descriptor, and the socket is then not
    // read again. A buffered socket (an encrypted one) reports the end as a close.
    static Status read(QTcpSocket& socket, qsizetype maxBytes, QByteArray* into);
};

}  // namespace kov::appserver
