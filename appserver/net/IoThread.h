// One I/O thread's share of the server: its source of sessions and the client connections given
// to it, all served by the thread's event loop.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "net/ConnectionPort.h"
#include "net/SessionSource.h"

class QTcpSocket;

namespace kov::appserver {

class AccessFailures;
class MemoryBudget;
struct TransportSettings;

// A connection taken to be served, or only to be told that the server is full.
enum class Admission { Serve, Refuse };

// Lives on its own QThread; every slot runs there. The source of sessions is made when the
// thread starts and serves every connection of the thread, one call at a time (calls are
// handled inline).
class IoThread : public QObject {
    Q_OBJECT
public:
    // `number`: the thread's index in the server, 0 for the first.
    IoThread(int number, const TransportSettings& settings, const SessionSourceFactory& sessions,
             AccessFailures& failures, MemoryBudget& budget);
    ~IoThread() override;

public slots:
    void start();
    // Serves the connection on `descriptor` as a connection of `port`, or sends it the over-limit
    // answer and closes it.
    void adopt(qintptr descriptor, int id, ConnectionPort port, Admission admission);
    // Closes every connection once its answers are out; stopped() follows when the last is gone.
    void stop();

signals:
    void connectionClosed(int thread, Admission admission);
    void stopped(int thread);

private:
    void release(Admission admission);
    void adoptRpc(QTcpSocket* socket, int id, Admission admission);
    void adoptHttp(QTcpSocket* socket, int id, Admission admission);
    void reportStoppedWhenEmpty();

    int m_number;
    const TransportSettings& m_settings;
    const SessionSourceFactory& m_makeSessions;
    AccessFailures& m_failures;
    MemoryBudget& m_budget;
    std::unique_ptr<SessionSource> m_sessions;
    QTimer* m_trimTimer = nullptr;
    int m_open = 0;
    bool m_stopping = false;
    bool m_stoppedReported = false;
};

}  // namespace kov::appserver
