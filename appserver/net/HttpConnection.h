// One connection of the HTTP port, on the I/O thread that took it: HTTP/1.1 with keep-alive and
// pipelining, answered inline by the thread's HttpService.
#pragma once

#include <QBasicTimer>
#include <QByteArray>
#include <QObject>

#include "net/BufferCharge.h"
#include "net/ConnectionLimits.h"
#include "net/HttpRequestParser.h"
#include "net/HttpResponse.h"

class QTcpSocket;

namespace kov::appserver {

class HttpService;
class MemoryBudget;
class SocketInput;
class TlsHandshake;

// Requests are answered one at a time, in order; the next is parsed once the answer before it
// has left, or at least while the answers waiting to be sent stay under maxUnsentBytes.
//
// Bounds (the JSON-RPC port's, ConnectionLimits): over TLS the handshake must be done within
// tokenTimeoutSeconds; a request must arrive whole within messageTimeoutSeconds of its first byte
// (else 408 and the close); a connection idle between requests for that long is closed; a client
// that takes none of its answers for that long while they are over maxUnsentBytes (over TLS, the
// encrypted ones counted) is cut; the request line and header fields may hold kMaxHeaderBytes; a
// request with a body gets 413. Every error answer closes the connection.
//
// Memory (MemoryBudget, through BufferCharge): what it holds is its account's figure; while the
// budget does not let it grow it reads and answers nothing, and looks again every 100 ms.
// Evicted, it answers 503 when no answer is on its way, and otherwise just closes.
//
// Closing is the JSON-RPC port's: the answer flushed, our side shut for writing, whatever still
// arrives read and dropped until the client closes or a grace period ends. Nothing that happens
// while the loop runs frees what it uses: the connection is deleted from the event loop.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxHeaderBytes = 16 * 1024;

    // Takes `socket` (made by SocketFactory) as its child.
    HttpConnection(QTcpSocket* socket, int id, const ConnectionLimits& limits, HttpService& service,
                   MemoryBudget& budget, QObject* parent);
    ~HttpConnection() override;

    void start();
    // Over the connection limit: 503 and the close.
    void refuse();
    // Answers nothing more; closes once what is under way has been sent.
    void stop();

signals:
    void closed();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum class State { Serving, Closing, Finished };

    void pump();
    // False when the memory budget holds this connection back: it then waits for the budget.
    bool budgetAllowsMore();
    void evict();
    bool readInput();
    void answer(const HttpRequest& request, bool keepAlive);
    void fail(int status, const QByteArray& line);
    void send(const QByteArray& bytes);
    void closeAfterReply();
    void drainInput();
    void shutDownWhenFlushed();
    void onBytesWritten();
    void updateTimers();
    void account();
    // Logs why, and finishes.
    void closeFor(const QString& reason);
    void finish();
    // Leaves the open connections' gauge, once.
    void uncount();
    QString label() const;

    QTcpSocket* m_socket;
    SocketInput* m_input;
    int m_id;
    const ConnectionLimits& m_limits;
    HttpService& m_service;
    HttpRequestParser m_parser;
    BufferCharge m_charge;
    TlsHandshake* m_handshake;  // a child
    State m_state = State::Serving;
    QBasicTimer m_requestTimer;
    QBasicTimer m_idleTimer;
    QBasicTimer m_stallTimer;
    QBasicTimer m_graceTimer;
    QBasicTimer m_budgetTimer;
    bool m_pumping = false;
    bool m_ended = false;  // the client shut its sending side
    bool m_shutDown = false;
    bool m_counted = false;  // in the open connections' gauge
};

// The whole answer as it goes on the wire: status line, fields, and the body unless the request
// was HEAD or the status has none.
QByteArray serializeHttpResponse(const HttpResponse& response, bool headOnly, bool keepAlive);
// A 503 with `text` and Retry-After, that closes: the answer to a client the server turns away
// for want of room (connections, memory, file descriptors).
QByteArray httpServiceUnavailable(const QByteArray& text);

}  // namespace kov::appserver
