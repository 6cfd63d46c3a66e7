// One client connection, on the I/O thread that took it, using that thread's database.
#pragma once

#include <QBasicTimer>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>

#include "net/MemoryBudget.h"
#include "net/Session.h"
#include "wire/FrameSplitter.h"

class QTcpSocket;

namespace kov::appserver {

class AccessFailures;
class MemoryBudget;
class SessionSource;
class SocketInput;
class SocketOutput;
class TlsHandshake;
struct TransportSettings;

// Life cycle (every step on the connection's I/O thread):
//
//   state     entered by                        leaves by
//   --------  --------------------------------  ------------------------------------------------
//   serving   start()                           the end of the client's stream, a closing
//                                               reply, a wrong token, stop(), a timeout, a reset,
//                                               an eviction by the memory budget
//   ending    the client shut its sending side  every line held run and answered: closing
//   delaying  a wrong token: its answer is      the delay's timer: the answer is sent, closing
//             held back (AccessFailures)
//   closing   a reply that closes (too long,    the client closing, or the grace timer: 2 s
//             access denied, over the limit,    without the client taking any of the answers
//             out of memory), stop(), or the    still to send, or 2 s after our side was shut
//             end of the stream: answers
//             flushed, our side shut for
//             writing, input read and dropped
//   finished  finish(): the socket aborted      (final: closed() emitted once, the object
//                                               deleted on the event loop's next turn)
//
// Requests are handled inline as their lines complete, one at a time, so a call in progress
// always ends, and its answer is queued, before a stop() delivered meanwhile is looked at. A
// connection runs a few requests per turn of the event loop, so one client's long batch or
// stream of requests never holds up the other connections of its thread. Before it carries on
// with a turn or a slice of a batch left over from an earlier turn, it checks that its client
// is still there: the requests of a client that has reset or closed are not run, and its slot
// is free at once.
//
// Nothing that happens while the frame loop runs frees what the loop uses: a write that finds
// the client gone only marks the connection finished, and the socket, the dispatcher and the
// connection itself are deleted later, from the event loop.
//
// Output (SocketOutput): answers go to the socket while it holds less than kSocketBacklogBytes
// (over TLS, its encrypted bytes included), a long one in pieces; a plain socket's go straight to
// the system, which may take a piece short. The others wait here, so that they can be dropped if
// the connection is evicted. A line on its way is never cut.
//
// Bounds (TransportSettings::limits): while more than maxUnsentBytes of answers wait to be sent,
// nothing more is read (TCP then holds the client back); a client that takes none of its
// answers for messageTimeoutSeconds is closed. Over TLS, the handshake must be done within
// tokenTimeoutSeconds; with a token required, the token must be shown within that time too. A
// message whose first byte has arrived must be complete within messageTimeoutSeconds. Between
// messages a connection may stay idle for as long as it likes.
//
// Memory (MemoryBudget): what it holds (answers waiting, input not yet run, a batch under way) is
// its account's figure; while the budget does not let it grow it reads and runs nothing, and
// looks again every kBudgetRetryMilliseconds. Evicted, it drops every answer not yet started,
// sends the -32005 line and closes.
class ClientConnection : public QObject {
    Q_OBJECT
public:
    struct Shared {
        const TransportSettings& settings;
        SessionSource& sessions;  // the I/O thread's
        AccessFailures& failures;
        MemoryBudget& budget;
    };

    // Takes `socket` (made by SocketFactory) as its child.
    ClientConnection(QTcpSocket* socket, int id, const Shared& shared, QObject* parent);
    ~ClientConnection() override;

    void start();
    // Over the connection limit: sends `line` and closes.
    void refuse(const QByteArray& line);
    void stop();

signals:
    // Once, when the connection has ended.
    void closed();
    // Large answers it held have been sent or dropped: the thread can give the memory back.
    void largeBuffersReleased();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum class State { Serving, Ending, Delaying, Closing, Finished };

    void pump();
    // False, with the connection finished, when its client has gone.
    bool clientStillThere();
    // False when the memory budget holds this connection back: it then waits for the budget.
    bool budgetAllowsMore();
    void evict();
    bool readInput();
    void drainInput();
    void noteMessageStart(QByteArrayView chunk);
    void postTurn();
    void deliver(Session::Reply reply);
    void refuseTooLong();
    void send(const QByteArray& line);
    // Hands waiting lines to the socket while it has room; false when the client is gone.
    bool feedSocket();
    void dropWaitingLines();
    qint64 socketBacklog() const;
    qint64 unsentBytes() const;
    void updateHolding();
    void closeAfterReply();
    void shutDownWhenFlushed();
    void onBytesWritten();
    void watchUnsentAnswers();
    bool overUnsentLimit() const;
    void finish(const QString& reason = QString());
    // Leaves the open connections' gauge, once.
    void uncount();
    QString label() const;

    QTcpSocket* m_socket;
    SocketInput* m_input;
    SocketOutput* m_output;
    int m_id;
    Shared m_shared;
    wire::FrameSplitter m_splitter;
    std::unique_ptr<Session> m_session;
    QHostAddress m_peer;
    State m_state = State::Serving;
    QBasicTimer m_tokenTimer;
    QBasicTimer m_messageTimer;
    QBasicTimer m_stallTimer;
    QBasicTimer m_delayTimer;
    QBasicTimer m_graceTimer;
    QBasicTimer m_budgetTimer;
    QByteArray m_heldReply;
    QByteArrayList m_waiting;  // lines not yet handed to the socket, or the first only in part
    qint64 m_frontSent = 0;    // what the socket has of the first
    qint64 m_waitingBytes = 0;
    MemoryBudget::Account m_account;
    TlsHandshake* m_handshake;  // a child
    qsizetype m_bytesSinceSplitterReset = 0;
    bool m_pumping = false;
    bool m_turnPosted = false;
    bool m_shutDown = false;
    bool m_heldLargeBuffers = false;
    bool m_counted = false;  // in the open connections' gauge
    long long m_requests = 0;
};

}  // namespace kov::appserver
