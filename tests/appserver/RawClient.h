// A client on a bare POSIX socket, for what QTcpSocket will not do: send without ever reading,
// shut only its sending side, or end with a reset. Over TLS it speaks through OpenSSL on the same
// socket, so that not reading holds the server back as it does over TCP.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "Transport.h"

typedef struct ssl_st SSL;

namespace kov::appserver::test {

class RawClient {
public:
    // Connects to 127.0.0.1:port, over TLS with its handshake done (at most 5 s); connected()
    // tells whether it worked. A `receiveBufferBytes` other than 0 keeps the system from taking
    // in much more than that for a client that does not read, so that what it does not read
    // stays with the server.
    explicit RawClient(quint16 port, int receiveBufferBytes = 0,
                       Transport transport = Transport::Tcp);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_descriptor >= 0; }
    // Writes as much of `bytes` as the system takes within `timeoutMs`; returns what it took.
    qsizetype sendWithin(const QByteArray& bytes, int timeoutMs);
    // Shuts the socket's sending side (over TLS too: no close_notify, the stream just ends).
    void shutDownSending();
    // Closes with a reset (SO_LINGER 0), dropping whatever was not yet sent or read.
    void reset();
    // Everything that arrives until the server closes or `timeoutMs` passes; `closed` tells
    // which. With `lines`, it stops as well once that many lines have come.
    QByteArray readUntilClosed(int timeoutMs, bool* closed, int lines = 0);

private:
    bool handshake();
    // One read or write of at most `size`, through TLS when on; the bytes moved, 0 at the end of
    // the stream, -1 with `wait` set to the poll() events to wait for, or -2 for an error.
    qsizetype transfer(bool writing, char* data, qsizetype size, short* wait);
    void close();

    int m_descriptor = -1;
    SSL* m_tls = nullptr;
};

// The resident memory of process `pid`, from /proc; 0 when it cannot be read.
qint64 residentBytes(qint64 pid);

}  // namespace kov::appserver::test
