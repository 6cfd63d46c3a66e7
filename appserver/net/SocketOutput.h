// Hands a client's answers to its socket, telling how much the system took.
#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;
class QTcpSocket;

namespace kov::appserver {

// A plain TCP socket is written through its descriptor, as SocketInput reads it: its own
// buffered writing would copy every short answer into a buffer of 32 KiB that it then keeps for
// as long as the connection lasts (an idle client that had made one call held 18 KiB more than
// one that had made none), and an answer the system takes whole would cost a copy and a signal
// besides. What the system does not take at once stays with the caller. A socket of another kind
// (an encrypted one) is written through its own interface, which buffers what it is given.
class SocketOutput : public QObject {
    Q_OBJECT
public:
    explicit SocketOutput(QTcpSocket* socket, QObject* parent = nullptr);

    // Hands over at most `size` bytes: gives how many were taken (through the socket's interface,
    // all of them), or -1 when the client is gone. Taken short, drained() tells when to go on.
    qint64 write(const char* data, qint64 size);
    // The same for a whole line, whose bytes a socket written through its interface shares.
    qint64 write(const QByteArray& line);
    // Sends what a socket written through its interface was given. Its signals may come from
    // within (drained(), or the end of the connection), so the caller has its bookkeeping done.
    void flush();
    // What was taken and is still in the socket's own buffers (over TLS, encrypted or not).
    qint64 backlog() const;
    // No more drained(): the connection is over.
    void stop();

signals:
    // Some of what was taken has left, or the system has room again after a short write.
    void drained();

private:
    qint64 writeDescriptor(const char* data, qint64 size);

    QTcpSocket* m_socket;
    bool m_direct;                          // written through its descriptor
    QSocketNotifier* m_writable = nullptr;  // made at the first short write
};

}  // namespace kov::appserver
