// The listening socket: hands each accepted descriptor on, without wrapping it in a socket
// object here, so the connection's own thread can own that object.
#pragma once

#include <QTcpServer>

namespace kov::appserver {

class ConnectionListener : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

signals:
    void accepted(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override { emit accepted(descriptor); }
};

}  // namespace kov::appserver
