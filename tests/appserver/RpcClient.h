// A raw JSON-lines client over QTcpSocket (QSslSocket over TLS), for talking to the server as
// any client would.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTcpSocket>
#include <memory>
#include <optional>

#include "Transport.h"

namespace kov::appserver::test {

class RpcClient {
public:
    // Over TLS, connected once the handshake is done (trusting any certificate). With `source`,
    // the connection comes from that local address (any of 127/8 is this machine's).
    explicit RpcClient(quint16 port, Transport transport = Transport::Tcp,
                       const QHostAddress& source = QHostAddress());

    bool isConnected() const { return m_socket->state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes);
    // The next line the server sent, parsed; null when the connection closed or nothing came in
    // time.
    std::optional<QJsonValue> readReply(int timeoutMs = 10000);
    // Sends a request with the given id and returns its "result", or the whole response when it
    // is an error (so a test can look at "error").
    QJsonObject call(const QString& method, const QJsonArray& params, int id = 1);
    // True when the server closed the connection within the time.
    bool waitClosed(int timeoutMs = 5000);

private:
    bool fill(int timeoutMs);

    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
};

}  // namespace kov::appserver::test
