// The server: a listener and a bounded set of connection threads.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>

#include "net/ConnectionListener.h"
#include "rpc/ServerContext.h"

class QThread;

namespace kov::appserver {

class ClientConnection;

// Runs on the main thread. A connection over the limit is closed at once, unanswered.
// stop(): no new connection is accepted; each connection finishes the call it is running, sends
// its answers and closes; stopped() follows once the last connection thread has ended.
class Server : public QObject {
    Q_OBJECT
public:
    Server(ServerContext context, int maxConnections, QObject* parent = nullptr);
    ~Server() override;

    // Logs "listening on ADDRESS:PORT" (the port actually bound, for port 0) on success.
    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return m_listener.errorString(); }
    void stop();

signals:
    void stopRequested();
    void stopped();

private:
    void accept(qintptr descriptor);
    void reject(qintptr descriptor);
    void release(QThread* thread);

    ServerContext m_context;
    int m_maxConnections;
    ConnectionListener m_listener;
    QHash<QThread*, ClientConnection*> m_connections;
    int m_nextId = 1;
    bool m_stopping = false;
};

}  // namespace kov::appserver
