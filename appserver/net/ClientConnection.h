// One client connection, living on a thread of its own with its own database connection.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "wire/FrameSplitter.h"

class QTcpSocket;
class QTimer;

namespace kov::appserver {

class Database;
class Dispatcher;
struct ServerContext;

// Life cycle (every step on the connection's thread):
//
//   state      entered by                      leaves by
//   ---------  ------------------------------  ---------------------------------------------
//   serving    start()                         a closing reply, stop(), the peer closing
//   lingering  a reply that closes (too long,  the peer closing, or the grace timer
//              access denied): the answer is
//              flushed, our side shut for
//              writing, input read and dropped
//   stopping   stop() (server shutting down)   pending answers flushed and the socket closed,
//                                              or the grace timer
//   finished   finish(): socket and database   (final; finished() emitted once)
//              released on this thread
//
// Requests are handled synchronously as their frames complete, so a call in progress always
// ends, and its answer is queued, before a stop() delivered meanwhile is looked at. Lingering
// keeps the answer from being lost to a reset when the peer is still sending.
class ClientConnection : public QObject {
    Q_OBJECT
public:
    ClientConnection(qintptr descriptor, int id, const ServerContext& context);
    ~ClientConnection() override;

public slots:
    void start();
    void stop();

signals:
    void finished();

private:
    void readFrames();
    void closeAfterReply();
    void shutDownWhenFlushed();
    void finish();
    QString label() const;

    qintptr m_descriptor;
    int m_id;
    const ServerContext& m_context;
    wire::FrameSplitter m_splitter;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Dispatcher> m_dispatcher;
    QTcpSocket* m_socket = nullptr;
    QTimer* m_graceTimer = nullptr;
    bool m_lingering = false;
    bool m_stopping = false;
    bool m_finished = false;
    long long m_requests = 0;
};

}  // namespace kov::appserver
