// A plain HTTP/1.1 client over QTcpSocket, for talking to the server's HTTP port as any client
// would, and for sending it what no well-behaved client sends.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QTcpSocket>

namespace kov::test {

struct HttpReply {
    int status = 0;  // 0: no answer came
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first field of that name, any case; empty when none.
    QByteArray header(const QByteArray& name) const;
};

// The answer at the start of `bytes` (all that came on a connection), its body read by
// Content-Length; status 0 when its head is not whole.
HttpReply parseHttpReply(const QByteArray& bytes);

// One request for `target` with "Connection: close"; `headers` are further lines such as
// "If-None-Match: \"1-2-3\"".
QByteArray httpRequest(const QByteArray& target, const QList<QByteArray>& headers = {},
                       const QByteArray& method = "GET");
// That request on a connection of its own, and its answer.
HttpReply httpGet(quint16 port, const QByteArray& target, const QList<QByteArray>& headers = {},
                  const QByteArray& method = "GET");

class HttpConnectionClient {
public:
    explicit HttpConnectionClient(quint16 port);
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes);
    // The next answer on the connection (its body read by Content-Length, none for a HEAD
    // request); status 0 when the connection closed or nothing came in time.
    HttpReply read(int timeoutMs = 10000, bool head = false);
    // True when the server closed the connection within the time.
    bool waitClosed(int timeoutMs = 5000);

private:
    bool fill(int timeoutMs);

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

}  // namespace kov::test
