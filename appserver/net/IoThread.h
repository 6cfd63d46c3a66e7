// One I/O thread's share of the server: its database connection and the client connections
// given to it, all served by the thread's event loop.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;
#include <memory>

#include "net/ConnectionPort.h"
#include "net/HttpService.h"

namespace kov::appserver {

class AccessFailures;
class Database;
struct ServerContext;

// Lives on its own QThread; every slot runs there. The database connection is opened when the
// thread starts and serves every connection of the thread, one call at a time (calls are
// handled inline). Nothing of a connection's acceptance depends on it: a connection is taken
// and answered while the database is down, and its calls then get the store's failure status.
class IoThread : public QObject {
    Q_OBJECT
public:
    // `number`: the thread's index in the server, 0 for the first.
    IoThread(int number, const ServerContext& context, AccessFailures& failures,
             HttpServiceFactory http);
    ~IoThread() override;

public slots:
    void start();
    // Serves the connection on `descriptor` as a connection of `port`; with `refuse`, sends it
    // the over-limit answer and closes it.
    void adopt(qintptr descriptor, int id, ConnectionPort port, bool refuse);
    // Closes every connection once its answers are out; stopped() follows when the last is gone.
    void stop();

signals:
    void connectionClosed(int thread, bool refused);
    void stopped(int thread);

private:
    void release(bool refused);
    void adoptRpc(QTcpSocket* socket, int id, bool refuse);
    void adoptHttp(QTcpSocket* socket, int id, bool refuse);
    void reportStoppedWhenEmpty();

    int m_number;
    const ServerContext& m_context;
    AccessFailures& m_failures;
    std::unique_ptr<Database> m_database;
    HttpServiceFactory m_httpFactory;
    std::unique_ptr<HttpService> m_http;  // made for the thread's first HTTP connection
    QTimer* m_trimTimer = nullptr;
    int m_open = 0;
    bool m_stopping = false;
    bool m_stoppedReported = false;
};

}  // namespace kov::appserver
