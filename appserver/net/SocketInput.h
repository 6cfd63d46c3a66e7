// Reads what a client has sent, telling "nothing yet" from "the client shut its sending side".
#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;
class QTcpSocket;

namespace kov::appserver {

// A QTcpSocket, left to itself, closes both directions as soon as it reads the end of the
// stream, so the answers to the lines still held could no longer be sent. For a plain TCP socket
// this reader therefore takes the reading over: it turns the socket's own read notification off
// and reads the descriptor itself, so the end of the stream is seen here while the socket still
// writes. A socket of another kind (an encrypted one, which must decrypt what it reads) is read
// through its own interface, and reports the end of the stream as a close.
//
// Reading is also how a client is held back: while reading is not wanted, nothing is taken from
// the kernel and TCP's flow control stops the client.
class SocketInput : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Data,         // bytes were appended
        Empty,        // nothing has arrived yet; readable() tells when something does
        EndOfStream,  // the client will send nothing more; our side can still write
        Closed,       // the connection is gone (reset, or closed by the socket itself)
    };

    explicit SocketInput(QTcpSocket* socket, QObject* parent = nullptr);

    // Appends at most `maxBytes` of what has arrived to `into`.
    Status read(qsizetype maxBytes, QByteArray* into);
    // Whether readable() is wanted: off while the client's answers pile up.
    void setWanted(bool wanted);
    // The connection was reset, or closed both ways: nothing sent to it can arrive. A client that
    // only shut its sending side is still there. One poll(), no reading.
    bool peerGone() const;

signals:
    void readable();

private:
    Status readDescriptor(qsizetype maxBytes, QByteArray* into);
    Status readSocket(qsizetype maxBytes, QByteArray* into);

    QTcpSocket* m_socket;
    QSocketNotifier* m_notifier = nullptr;  // set when the descriptor is read directly
    bool m_ended = false;
    // The last read took less than it asked for, so the kernel had nothing more: until the
    // notifier tells otherwise, a read returns Empty without asking it again (one system call
    // fewer per request).
    bool m_drained = false;
};

}  // namespace kov::appserver
