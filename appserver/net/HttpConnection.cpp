// Socket handling of one HTTP connection: parsing, bounds, answers, closing without losing the
// last answer.
#include "net/HttpConnection.h"

#include <QDateTime>
#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QTimerEvent>

#include "base/Log.h"
#include "metrics/ServerMetrics.h"
#include "net/ClosingSocket.h"
#include "net/HttpDate.h"
#include "net/HttpService.h"
#include "net/SocketBuffers.h"
#include "net/SocketInput.h"
#include "net/TlsHandshake.h"

namespace kov::appserver {

namespace {

// Counted once from the start of closing and again from the shutdown of our side, so closing takes
// about 4 s at most.
constexpr int kGraceMilliseconds = 2000;
constexpr qsizetype kReadChunkBytes = 16 * 1024;
// How often a connection that the memory budget holds back looks again.
constexpr int kBudgetRetryMilliseconds = 100;
const QString kPort = QStringLiteral("http");

int milliseconds(qint64 seconds) {
    return static_cast<int>(seconds * 1000);
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

void countRequest(const QString& route, int status) {
    metrics::server().httpRequests.with({route, QString::number(status)}).add();
}

}  // namespace

// A HEAD answer leaves the body out but keeps its length: for a 5-byte body it says
// Content-Length: 5 and ends after the blank line. A 304 or 204 has no body by definition, so it
// gets neither type nor length.
QByteArray serializeHttpResponse(const HttpResponse& response, bool headOnly, bool keepAlive) {
    const bool bodiless = response.status == 304 || response.status == 204;
    QByteArray out;
    out.reserve(256 + response.body.size());
    out += "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) +
           "\r\n";
    out += "Date: " + HttpDate::format(QDateTime::currentDateTimeUtc()) + "\r\n";
    if (!response.contentType.isEmpty() && !bodiless)
        out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    if (!bodiless) out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!headOnly && !bodiless) out += response.body;
    return out;
}

QByteArray httpServiceUnavailable(const QByteArray& text) {
    HttpResponse busy = HttpResponse::text(503, text);
    busy.addHeader("Retry-After", "1");
    return serializeHttpResponse(busy, false, false);
}

HttpConnection::HttpConnection(QTcpSocket* socket, int id, const ConnectionLimits& limits,
                               HttpService& service, MemoryBudget& budget, QObject* parent)
    : QObject(parent),
      m_socket(socket),
      m_input(new SocketInput(socket, this)),
      m_id(id),
      m_limits(limits),
      m_service(service),
      m_parser(kMaxHeaderBytes),
      m_charge(metrics::server().httpBufferedBytes.get(), budget, this, [this] { evict(); }),
      m_handshake(new TlsHandshake(
          socket, [this](const QString& reason) { closeFor(reason); }, this)) {
    // As a child, the socket lives until the connection itself is deleted from the event loop.
    m_socket->setParent(this);
    connect(m_input, &SocketInput::readable, this, &HttpConnection::pump);
    SocketBuffers::onSent(m_socket, this, &HttpConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(); });
}

HttpConnection::~HttpConnection() {
    uncount();
}

// Called by both finish() and the destructor; the flag keeps the gauge from going down twice, or
// at all for a connection that was refused without being started.
void HttpConnection::uncount() {
    if (!m_counted) return;
    m_counted = false;
    metrics::server().connectionsOpen.with({kPort}).add(-1);
}

void HttpConnection::start() {
    m_handshake->start(m_limits.tokenTimeoutSeconds);
    // Counted before pump(), which may already finish the connection and take it off the gauge
    // again.
    m_counted = true;
    metrics::server().connectionsOpen.with({kPort}).add(1);
    pump();
}

void HttpConnection::refuse() {
    countRequest(QStringLiteral("refused"), 503);
    send(httpServiceUnavailable("servidor ocupado: limite de conexões atingido"));
    // A failed write has already finished the connection inside send().
    if (m_state != State::Finished) closeAfterReply();
}

void HttpConnection::stop() {
    if (m_state == State::Serving) closeAfterReply();
}

// Requests are parsed while their answers leave; the loop stops when it needs more input.
void HttpConnection::pump() {
    // Sending an answer can report written bytes back through onBytesWritten(), which calls pump()
    // again. The nested call returns here and the outer loop carries on, so requests are neither
    // parsed nor answered out of order.
    if (m_pumping) return;
    const QScopedValueRollback<bool> pumping(m_pumping, true);
    if (m_state == State::Closing) {
        drainInput();
        return;
    }
    while (m_state == State::Serving) {
        // The round before may have read input or queued an answer, so the figure is renewed
        // before the budget is asked.
        account();
        // Checked between requests, not within an answer: with the default of 4 MiB, an answer
        // that brings the unsent bytes to 5 MiB is still queued whole, and the next request waits
        // until onBytesWritten() resumes the loop.
        if (SocketBuffers::unsent(*m_socket) > m_limits.maxUnsentBytes) {
            m_input->setWanted(false);
            if (!m_stallTimer.isActive())
                m_stallTimer.start(milliseconds(m_limits.messageTimeoutSeconds), this);
            break;
        }
        if (!budgetAllowsMore()) break;
        // The parser comes before the socket, so requests that arrived together in one chunk are
        // answered before more is read.
        const HttpRequestParser::Status status = m_parser.next();
        if (status == HttpRequestParser::Status::Request) {
            answer(m_parser.request(), m_parser.keepAlive() && !m_ended);
            continue;
        }
        if (status == HttpRequestParser::Status::BadRequest) {
            fail(400, "pedido HTTP inválido");
        } else if (status == HttpRequestParser::Status::TooLarge) {
            fail(431, "cabeçalho longo demais");
        } else if (status == HttpRequestParser::Status::BodyRefused) {
            fail(413, "este servidor não aceita corpo nos pedidos");
        } else if (m_ended) {
            closeAfterReply();
        } else if (readInput()) {
            continue;
        }
        break;
    }
    updateTimers();
    account();
}

bool HttpConnection::budgetAllowsMore() {
    if (m_charge.mayGrow()) {
        m_budgetTimer.stop();
        return true;
    }
    // With input off, arriving data no longer wakes the connection; the budget timer looks again
    // every 100 ms and switches it back on.
    m_input->setWanted(false);
    if (!m_budgetTimer.isActive()) m_budgetTimer.start(kBudgetRetryMilliseconds, this);
    return false;
}

// A 503 while no answer is on its way, so that it is the next thing the client reads; otherwise
// the close alone, since nothing can follow an answer cut short. Either way what the connection
// holds is let go at once, or once the 503 has left.
void HttpConnection::evict() {
    if (m_state == State::Finished) return;
    qCWarning(lcAppServer).noquote()
        << label()
        << QStringLiteral("evicted by the memory budget: it held %1 KiB")
               .arg(m_charge.held() / 1024);
    // A connection that is already closing has had its last answer, so it gets no 503 and is
    // aborted here.
    if (m_state != State::Serving || SocketBuffers::unsent(*m_socket) > 0) {
        finish();
        return;
    }
    countRequest(QStringLiteral("refused"), 503);
    send(httpServiceUnavailable("servidor ocupado: a memória para respostas pendentes se esgotou"));
    if (m_state != State::Finished) closeAfterReply();
    account();
}

// False when nothing more has arrived.
bool HttpConnection::readInput() {
    QByteArray chunk;
    switch (m_input->read(kReadChunkBytes, &chunk)) {
        case SocketInput::Status::Data:
            m_parser.append(chunk);
            return true;
        case SocketInput::Status::Empty:
            return false;
        case SocketInput::Status::EndOfStream:
            m_ended = true;
            // True although no bytes came: the loop goes round once more, and the parser has its
            // say before m_ended is looked at.
            return true;
        case SocketInput::Status::Closed:
            finish();
            return false;
    }
    return false;
}

void HttpConnection::answer(const HttpRequest& request, bool keepAlive) {
    QString route = QStringLiteral("other");
    const HttpResponse response = m_service.handle(request, &route);
    countRequest(route, response.status);
    send(serializeHttpResponse(response, request.method == "HEAD", keepAlive));
    if (!keepAlive && m_state == State::Serving) closeAfterReply();
}

// Closes after the error because the place where a next request would begin in the stream is not
// known. The route is "none", as no request was parsed.
void HttpConnection::fail(int status, const QByteArray& line) {
    countRequest(QStringLiteral("none"), status);
    send(serializeHttpResponse(HttpResponse::text(status, line), false, false));
    if (m_state != State::Finished) closeAfterReply();
}

void HttpConnection::send(const QByteArray& bytes) {
    if (m_socket->write(bytes) < 0) {
        finish();
        return;
    }
    // Pushes out now what the system will take; the rest stays in the socket's buffer and leaves
    // from the event loop.
    m_socket->flush();
}

void HttpConnection::closeAfterReply() {
    if (m_state != State::Serving) return;
    m_state = State::Closing;
    m_requestTimer.stop();
    m_idleTimer.stop();
    m_stallTimer.stop();
    m_graceTimer.start(kGraceMilliseconds, this);
    // The unsent bound or the budget may have switched input off, and the client's close could
    // then go unnoticed until the grace timer.
    m_input->setWanted(true);
    shutDownWhenFlushed();
    drainInput();
}

void HttpConnection::drainInput() {
    if (m_state == State::Closing && ClosingSocket::drainEnded(*m_input)) finish();
}

void HttpConnection::shutDownWhenFlushed() {
    if (m_state != State::Closing) return;
    // From here the timer waits for the client's close, no longer for the answer to leave.
    if (ClosingSocket::shutDownWhenFlushed(*m_socket, SocketBuffers::unsent(*m_socket), m_shutDown))
        m_graceTimer.start(kGraceMilliseconds, this);
}

void HttpConnection::onBytesWritten() {
    if (m_state == State::Closing) shutDownWhenFlushed();
    if (m_state == State::Serving) {
        // Any progress ends the stall period. pump() starts it anew, and switches input off again,
        // if too much is still unsent.
        m_stallTimer.stop();
        m_input->setWanted(true);
        pump();
        return;
    }
    account();
}

// A request under way runs against its deadline from its first byte; an idle connection against
// the idle limit, from the moment its last answer has left.
void HttpConnection::updateTimers() {
    if (m_state != State::Serving) return;
    const int limit = milliseconds(m_limits.messageTimeoutSeconds);
    if (m_parser.inRequest()) {
        m_idleTimer.stop();
        // Not restarted while it runs, so a client that sends a header byte by byte gains no time:
        // with a limit of 30 s, a byte at 29 s still leaves 1 s.
        if (!m_requestTimer.isActive()) m_requestTimer.start(limit, this);
        return;
    }
    m_requestTimer.stop();
    // Answers on their way: not idle; the bound on unsent answers watches a client that does not
    // take them.
    if (SocketBuffers::unsent(*m_socket) > 0) {
        m_idleTimer.stop();
    } else {
        // start() on a running timer begins again. Since onBytesWritten() leads here through
        // pump(), the count runs from the departure of the last bytes.
        m_idleTimer.start(limit, this);
    }
}

void HttpConnection::account() {
    if (m_state == State::Finished) {
        m_charge.update(0);
        return;
    }
    // For example, 3 KiB of an unfinished header, 200 KiB unsent and 16 KiB unread are charged as
    // 219 KiB.
    m_charge.update(m_parser.bufferedBytes() + SocketBuffers::unsent(*m_socket) +
                    SocketBuffers::unread(*m_socket));
}

// A stopped QBasicTimer has the id 0, which no running timer has, so only an active one can match.
void HttpConnection::timerEvent(QTimerEvent* event) {
    const int id = event->timerId();
    if (id == m_requestTimer.timerId()) {
        // A QBasicTimer repeats until it is stopped.
        m_requestTimer.stop();
        fail(408, "pedido incompleto no prazo");
    } else if (id == m_idleTimer.timerId()) {
        m_idleTimer.stop();
        closeAfterReply();
    } else if (id == m_stallTimer.timerId()) {
        closeFor(
            QStringLiteral("answers not read within %1 s").arg(m_limits.messageTimeoutSeconds));
    } else if (id == m_graceTimer.timerId()) {
        finish();
    } else if (id == m_budgetTimer.timerId()) {
        if (m_charge.mayGrow()) {
            m_budgetTimer.stop();
            m_input->setWanted(true);
            pump();
        }
    } else {
        QObject::timerEvent(event);
    }
}

QString HttpConnection::label() const {
    return QStringLiteral("http connection %1").arg(m_id);
}

// Ends the connection without an answer, for a failed handshake or a client that does not take
// what was sent.
void HttpConnection::closeFor(const QString& reason) {
    if (m_state == State::Finished) return;
    qCInfo(lcAppServer).noquote() << label() << "closed:" << reason;
    finish();
}

void HttpConnection::finish() {
    if (m_state == State::Finished) return;
    // Set first, so that whatever the steps below set off finds the connection finished and
    // returns.
    m_state = State::Finished;
    m_handshake->stop();
    for (QBasicTimer* timer :
         {&m_requestTimer, &m_idleTimer, &m_stallTimer, &m_graceTimer, &m_budgetTimer})
        timer->stop();
    m_input->setWanted(false);
    // abort() can emit disconnected(), which would otherwise call back into this object.
    m_socket->disconnect(this);
    m_socket->abort();
    m_charge.update(0);
    uncount();
    emit closed();
    // finish() may run deep inside pump() or a signal of the socket, whose callers still use the
    // members on their way out, so the object must outlive this call.
    deleteLater();
}

}  // namespace kov::appserver
