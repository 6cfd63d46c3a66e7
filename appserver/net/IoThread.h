// One I/O thread's share of the server: its database connection and the client connections
// given to it, all served by the thread's event loop.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace kov::appserver {

class AccessFailures;
class Database;
class MemoryBudget;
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
             MemoryBudget& budget);
    ~IoThread() override;

public slots:
    void start();
    // Serves the connection on `descriptor`; with `refuse`, sends it the over-limit line and
    // closes it.
    void adopt(qintptr descriptor, int id, bool refuse);
    // Closes every connection once its answers are out; stopped() follows when the last is gone.
    void stop();

signals:
    void connectionClosed(int thread, bool refused);
    void stopped(int thread);

private:
    void release(bool refused);
    void reportStoppedWhenEmpty();

    int m_number;
    const ServerContext& m_context;
    AccessFailures& m_failures;
    MemoryBudget& m_budget;
    std::unique_ptr<Database> m_database;
    QTimer* m_trimTimer = nullptr;
    int m_open = 0;
    bool m_stopping = false;
    bool m_stoppedReported = false;
};

}  // namespace kov::appserver
