// Socket handling of one connection: framing, bounds, replies, closing without losing the last
// answer.
#include "net/ClientConnection.h"

#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QTimerEvent>
#include <algorithm>

#include "base/Log.h"
#include "metrics/ServerMetrics.h"
#include "net/AccessFailures.h"
#include "net/ClosingSocket.h"
#include "net/ServerBusy.h"
#include "net/SessionSource.h"
#include "net/SocketBuffers.h"
#include "net/SocketInput.h"
#include "net/SocketOutput.h"
#include "net/TlsHandshake.h"
#include "net/TransportSettings.h"

namespace kov::appserver {

namespace {

// How long a closing connection waits for its peer before it is cut.
constexpr int kGraceMilliseconds = 2000;
// What one read takes from the socket; the rest waits in the kernel.
constexpr qsizetype kReadChunkBytes = 64 * 1024;
// Requests run in one go before the thread's other connections get their turn.
constexpr int kRequestsPerTurn = 16;
// Buffers over this size are worth giving back to the system once released.
constexpr qint64 kLargeBufferBytes = 1024 * 1024;
// Answers handed to the socket while it holds less than this; the rest wait as whole lines.
constexpr qint64 kSocketBacklogBytes = 256 * 1024;
// How often a connection that the memory budget holds back looks again.
constexpr int kBudgetRetryMilliseconds = 100;

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int milliseconds(qint64 seconds) {
    return static_cast<int>(seconds * 1000);
}

}  // namespace

ClientConnection::ClientConnection(QTcpSocket* socket, int id, const Shared& shared,
                                   QObject* parent)
    : QObject(parent),
      m_socket(socket),
      m_input(new SocketInput(socket, this)),
      m_output(new SocketOutput(socket, this)),
      m_id(id),
      m_shared(shared),
      m_splitter(shared.settings.limits.maxMessageBytes),
      m_session(shared.sessions.newSession()),
      m_peer(socket->peerAddress()),
      m_account(shared.budget, this, [this] { evict(); }),
      m_handshake(new TlsHandshake(
          socket, [this](const QString& reason) { finish(reason); }, this)) {
    m_socket->setParent(this);
    connect(m_input, &SocketInput::readable, this, &ClientConnection::pump);
    connect(m_output, &SocketOutput::drained, this, &ClientConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(); });
}

ClientConnection::~ClientConnection() {
    uncount();
}

void ClientConnection::uncount() {
    if (!m_counted) return;
    m_counted = false;
    metrics::server().connectionsOpen.with({QStringLiteral("rpc")}).add(-1);
}

QString ClientConnection::label() const {
    return QStringLiteral("connection %1").arg(m_id);
}

void ClientConnection::start() {
    qCInfo(lcAppServer).noquote()
        << label() << "opened from"
        << QStringLiteral("%1:%2").arg(m_peer.toString()).arg(m_socket->peerPort());
    const qint64 tokenSeconds = m_shared.settings.limits.tokenTimeoutSeconds;
    if (m_shared.settings.tokenRequired) m_tokenTimer.start(milliseconds(tokenSeconds), this);
    m_handshake->start(tokenSeconds);
    m_counted = true;
    metrics::server().connectionsOpen.with({QStringLiteral("rpc")}).add(1);
    pump();
}

void ClientConnection::refuse(const QByteArray& line) {
    send(line);
    if (m_state != State::Finished) closeAfterReply();
}

void ClientConnection::stop() {
    if (m_state == State::Finished || m_state == State::Closing) return;
    // A batch under way is run to its end: some of its saves may be done, and their answers
    // are owed.
    while (m_state != State::Delaying && m_state != State::Finished && m_session->hasPendingBatch())
        deliver(m_session->continueBatch());
    if (m_state == State::Finished || m_state == State::Closing) return;
    if (m_state == State::Delaying) send(m_heldReply);
    if (m_state != State::Finished) closeAfterReply();
}

// The frame loop. It runs lines while they are complete and the answers waiting to be sent are
// under the bound; it stops when it needs more input than has arrived. After kRequestsPerTurn
// requests (the requests of a batch counted one by one) it lets the thread's other connections
// have their turn and carries on from the event loop.
void ClientConnection::pump() {
    if (m_pumping) return;
    const QScopedValueRollback<bool> pumping(m_pumping, true);
    const bool carryingOn = m_turnPosted;
    m_turnPosted = false;
    if (m_state == State::Closing) {
        drainInput();
        return;
    }
    if (carryingOn && !clientStillThere()) return;
    int budget = kRequestsPerTurn;
    while (m_state == State::Serving || m_state == State::Ending) {
        updateHolding();
        if (overUnsentLimit()) {
            m_input->setWanted(false);
            watchUnsentAnswers();
            return;
        }
        if (!budgetAllowsMore()) return;
        if (budget <= 0) {
            postTurn();
            return;
        }
        if (m_session->hasPendingBatch()) {
            if (!clientStillThere()) return;
            budget -= Session::kBatchSlice;
            deliver(m_session->continueBatch());
            continue;
        }
        wire::FrameSplitter::Result next = m_splitter.next();
        if (next.status == wire::FrameSplitter::Status::Frame) {
            // A batch is worth one poll() before its first slice runs.
            if (next.frame.startsWith('[') && !clientStillThere()) return;
            ++m_requests;
            Session::Reply reply = m_session->handleFrame(next.frame);
            budget -= reply.batchPending ? Session::kBatchSlice : 1;
            deliver(std::move(reply));
            continue;
        }
        if (next.status == wire::FrameSplitter::Status::TooLong) {
            refuseTooLong();
            return;
        }
        if (m_state == State::Ending) {
            closeAfterReply();
            return;
        }
        // Between messages the splitter holds nothing but blanks: a fresh one drops the room
        // that a long message left in its buffer.
        if (!m_messageTimer.isActive() && m_bytesSinceSplitterReset > kReadChunkBytes) {
            m_splitter = wire::FrameSplitter(m_shared.settings.limits.maxMessageBytes);
            m_bytesSinceSplitterReset = 0;
        }
        if (!readInput()) return;
    }
}

bool ClientConnection::clientStillThere() {
    if (!m_input->peerGone()) return true;
    finish(QStringLiteral("the client is gone; its requests not yet run are dropped"));
    return false;
}

bool ClientConnection::budgetAllowsMore() {
    if (m_account.mayGrow()) {
        m_budgetTimer.stop();
        return true;
    }
    m_input->setWanted(false);
    if (!m_budgetTimer.isActive()) m_budgetTimer.start(kBudgetRetryMilliseconds, this);
    return false;
}

// Whatever has not started on its way is dropped, so that the memory is free at once; the line
// on its way, if any, ends before the -32005 line.
void ClientConnection::evict() {
    if (m_state == State::Finished) return;
    const qint64 held = m_account.held();
    qCWarning(lcAppServer).noquote()
        << label()
        << QStringLiteral("evicted by the memory budget: it held %1 KiB").arg(held / 1024);
    dropWaitingLines();
    m_session->dropBatch();
    m_splitter = wire::FrameSplitter(m_shared.settings.limits.maxMessageBytes);
    m_heldReply.clear();
    if (m_state == State::Closing) {
        finish(QStringLiteral("evicted while closing"));
        return;
    }
    m_delayTimer.stop();
    m_budgetTimer.stop();
    send(ServerBusy::outOfMemoryLine());
    if (m_state != State::Finished) closeAfterReply();
    updateHolding();
}

void ClientConnection::postTurn() {
    if (m_turnPosted) return;
    m_turnPosted = true;
    QMetaObject::invokeMethod(this, &ClientConnection::pump, Qt::QueuedConnection);
}

// False when there is nothing more to run now.
bool ClientConnection::readInput() {
    QByteArray chunk;
    switch (m_input->read(kReadChunkBytes, &chunk)) {
        case SocketInput::Status::Data:
            noteMessageStart(chunk);
            m_bytesSinceSplitterReset += chunk.size();
            m_splitter.append(chunk);
            return true;
        case SocketInput::Status::Empty:
            return false;
        case SocketInput::Status::EndOfStream:
            // A last line without its line end is a line like any other.
            m_state = State::Ending;
            m_messageTimer.stop();
            m_splitter.append("\n");
            return true;
        case SocketInput::Status::Closed:
            finish();
            return false;
    }
    return false;
}

void ClientConnection::drainInput() {
    if (ClosingSocket::drainEnded(*m_input)) finish();
}

// The message deadline runs from the first byte of a message to its line end.
void ClientConnection::noteMessageStart(QByteArrayView chunk) {
    const qsizetype lastEnd = chunk.lastIndexOf('\n');
    const bool lineEnded = lastEnd >= 0;
    const QByteArrayView after = chunk.sliced(lastEnd + 1);
    const bool textAfter = !std::all_of(after.begin(), after.end(), isWhitespace);
    if (textAfter && (lineEnded || !m_messageTimer.isActive())) {
        m_messageTimer.start(milliseconds(m_shared.settings.limits.messageTimeoutSeconds), this);
    } else if (lineEnded && !textAfter) {
        m_messageTimer.stop();
    }
}

void ClientConnection::deliver(Session::Reply reply) {
    if (m_tokenTimer.isActive() && m_session->hasShownToken()) m_tokenTimer.stop();
    if (reply.refusal != Session::Refusal::None) {
        const AccessFailures::Verdict verdict =
            m_shared.failures.record(m_peer, reply.refusal, label());
        if (verdict.delay.count() > 0) {
            m_heldReply = verdict.answered ? std::move(reply.line) : QByteArray();
            m_state = State::Delaying;
            m_input->setWanted(false);
            m_tokenTimer.stop();
            m_messageTimer.stop();
            m_delayTimer.start(static_cast<int>(verdict.delay.count()), Qt::PreciseTimer, this);
            return;
        }
    }
    if (!reply.line.isEmpty()) send(reply.line);
    if (reply.closeConnection && m_state != State::Finished) closeAfterReply();
}

void ClientConnection::refuseTooLong() {
    const qint64 bound = m_shared.settings.limits.maxMessageBytes;
    qCWarning(lcAppServer).noquote()
        << label() << "sent a message over" << bound << "bytes; closing";
    send(m_shared.sessions.tooLongLine(bound));
    if (m_state != State::Finished) closeAfterReply();
}

// A write that fails means the client is gone. The flush may report that at once, through the
// socket's signals: the connection then only notes it, so that a frame loop running around this
// call finds everything it uses still in place.
void ClientConnection::send(const QByteArray& line) {
    if (line.isEmpty()) return;
    m_waiting.append(line);
    m_waitingBytes += line.size();
    if (!feedSocket()) return;
    if (unsentBytes() > kLargeBufferBytes) {
        m_heldLargeBuffers = true;
    } else if (line.size() > kLargeBufferBytes) {
        emit largeBuffersReleased();
    }
    updateHolding();
}

// Each line goes out at once, rather than on the event loop's next turn: the client is waiting
// for it. Called from drained(), the loop carries on until the output takes a piece short or
// keeps a backlog (either of which will drain) or nothing waits.
//
// A line that fits in the room left goes whole (a socket written through its interface shares its
// bytes); a longer one goes a piece at a time, so that over TLS its encrypted copy never exceeds
// the room either.
bool ClientConnection::feedSocket() {
    qint64 backlog = socketBacklog();
    while (!m_waiting.isEmpty() && backlog < kSocketBacklogBytes) {
        const QByteArray& line = m_waiting.first();
        const qint64 room = kSocketBacklogBytes - backlog;
        const qint64 left = line.size() - m_frontSent;
        const qint64 piece = std::min(left, room);
        const qint64 written = piece == line.size()
                                   ? m_output->write(line)
                                   : m_output->write(line.constData() + m_frontSent, piece);
        if (written < 0) {
            finish(QStringLiteral("the client is gone"));
            return false;
        }
        m_waitingBytes -= written;
        m_frontSent += written;
        if (m_frontSent == line.size()) {
            m_waiting.removeFirst();
            m_frontSent = 0;
        }
        m_output->flush();
        if (m_state == State::Finished) return false;
        if (written < piece) break;
        backlog = socketBacklog();
    }
    return true;
}

// Every line not yet started; the one on its way, if any, is kept so that it ends whole.
void ClientConnection::dropWaitingLines() {
    if (m_frontSent == 0) {
        m_waiting.clear();
        m_waitingBytes = 0;
        return;
    }
    m_waiting.erase(m_waiting.begin() + 1, m_waiting.end());
    m_waitingBytes = m_waiting.first().size() - m_frontSent;
}

qint64 ClientConnection::socketBacklog() const {
    return m_output->backlog();
}

qint64 ClientConnection::unsentBytes() const {
    return m_waitingBytes + socketBacklog();
}

void ClientConnection::updateHolding() {
    if (m_state == State::Finished) return;
    const qint64 input = m_splitter.bufferedBytes() + SocketBuffers::unread(*m_socket);
    m_account.set(unsentBytes() + input + m_session->heldBytes() + m_heldReply.size());
}

void ClientConnection::closeAfterReply() {
    m_state = State::Closing;
    m_tokenTimer.stop();
    m_messageTimer.stop();
    m_stallTimer.stop();
    m_budgetTimer.stop();
    m_graceTimer.start(kGraceMilliseconds, this);
    m_input->setWanted(true);
    shutDownWhenFlushed();
    drainInput();
}

// Half-closes once the answers have left, so the client reads them and then sees the end of
// the stream.
void ClientConnection::shutDownWhenFlushed() {
    if (m_state != State::Closing) return;
    if (ClosingSocket::shutDownWhenFlushed(*m_socket, unsentBytes(), m_shutDown))
        m_graceTimer.start(kGraceMilliseconds, this);
}

void ClientConnection::onBytesWritten() {
    if (m_state == State::Finished || !feedSocket()) return;
    updateHolding();
    if (m_state == State::Closing) {
        // The client is taking what is left to send: its grace starts again.
        if (!m_shutDown) m_graceTimer.start(kGraceMilliseconds, this);
        shutDownWhenFlushed();
    }
    if (m_state == State::Serving || m_state == State::Ending) {
        // The client is taking its answers: its time to take them starts again.
        m_stallTimer.stop();
        if (overUnsentLimit()) {
            watchUnsentAnswers();
        } else {
            m_input->setWanted(true);
            pump();
        }
    }
    if (m_heldLargeBuffers && unsentBytes() == 0) {
        m_heldLargeBuffers = false;
        emit largeBuffersReleased();
    }
}

// Over the bound, the client gets messageTimeoutSeconds to take some of its answers.
void ClientConnection::watchUnsentAnswers() {
    if (!m_stallTimer.isActive())
        m_stallTimer.start(milliseconds(m_shared.settings.limits.messageTimeoutSeconds), this);
}

bool ClientConnection::overUnsentLimit() const {
    return unsentBytes() > m_shared.settings.limits.maxUnsentBytes;
}

void ClientConnection::timerEvent(QTimerEvent* event) {
    const int id = event->timerId();
    const qint64 messageSeconds = m_shared.settings.limits.messageTimeoutSeconds;
    if (id == m_tokenTimer.timerId()) {
        finish(QStringLiteral("no token within %1 s")
                   .arg(m_shared.settings.limits.tokenTimeoutSeconds));
    } else if (id == m_messageTimer.timerId()) {
        finish(QStringLiteral("message not complete within %1 s").arg(messageSeconds));
    } else if (id == m_stallTimer.timerId()) {
        finish(QStringLiteral("answers not read within %1 s").arg(messageSeconds));
    } else if (id == m_delayTimer.timerId()) {
        m_delayTimer.stop();
        if (m_heldReply.isEmpty()) {
            finish(QStringLiteral("wrong token not answered, over the server-wide limit"));
            return;
        }
        send(m_heldReply);
        m_heldReply.clear();
        if (m_state != State::Finished) closeAfterReply();
    } else if (id == m_graceTimer.timerId()) {
        finish();
    } else if (id == m_budgetTimer.timerId()) {
        if (!clientStillThere()) return;
        if (m_account.mayGrow()) {
            m_budgetTimer.stop();
            m_input->setWanted(true);
            pump();
        }
    } else {
        QObject::timerEvent(event);
    }
}

void ClientConnection::finish(const QString& reason) {
    if (m_state == State::Finished) return;
    m_state = State::Finished;
    m_handshake->stop();
    for (QBasicTimer* timer : {&m_tokenTimer, &m_messageTimer, &m_stallTimer, &m_delayTimer,
                               &m_graceTimer, &m_budgetTimer})
        timer->stop();
    const QString line =
        QStringLiteral("%1 closed after %2 message(s)").arg(label()).arg(m_requests);
    qCInfo(lcAppServer).noquote() << (reason.isEmpty() ? line
                                                       : line + QStringLiteral(": ") + reason);
    m_input->setWanted(false);
    m_output->stop();
    m_socket->disconnect(this);
    m_socket->abort();
    m_waiting.clear();
    m_waitingBytes = 0;
    m_frontSent = 0;
    m_session->dropBatch();
    m_account.set(0);
    uncount();
    if (m_heldLargeBuffers) emit largeBuffersReleased();
    emit closed();
    deleteLater();
}

}  // namespace kov::appserver
