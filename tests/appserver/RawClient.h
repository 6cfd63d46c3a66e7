// A client on a bare POSIX socket, for what QTcpSocket will not do: send without ever reading,
// shut only its sending side, or end with a reset.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kov::appserver::test {

class RawClient {
public:
    // Connects to 127.0.0.1:port; connected() tells whether it worked. A `receiveBufferBytes`
    // other than 0 keeps the system from taking in much more than that for a client that does
    // not read, so that what it does not read stays with the server.
    explicit RawClient(quint16 port, int receiveBufferBytes = 0);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_descriptor >= 0; }
    // Writes as much of `bytes` as the system takes within `timeoutMs`; returns what it took.
    qsizetype sendWithin(const QByteArray& bytes, int timeoutMs);
    void shutDownSending();
    // Closes with a reset (SO_LINGER 0), dropping whatever was not yet sent or read.
    void reset();
    // Everything that arrives until the server closes or `timeoutMs` passes; `closed` tells
    // which.
    QByteArray readUntilClosed(int timeoutMs, bool* closed);

private:
    int m_descriptor = -1;
};

// The resident memory of process `pid`, from /proc; 0 when it cannot be read.
qint64 residentBytes(qint64 pid);

}  // namespace kov::appserver::test
