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
#include "net/SessionSource.h"
#include "net/SocketInput.h"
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
      m_id(id),
      m_shared(shared),
      m_splitter(shared.settings.limits.maxMessageBytes),
      m_session(shared.sessions.newSession()),
      m_peer(socket->peerAddress()) {
    m_socket->setParent(this);
    connect(m_input, &SocketInput::readable, this, &ClientConnection::pump);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ClientConnection::onBytesWritten);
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
    if (m_shared.settings.tokenRequired)
        m_tokenTimer.start(milliseconds(m_shared.settings.limits.tokenTimeoutSeconds), this);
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
    m_turnPosted = false;
    if (m_state == State::Closing) {
        drainInput();
        return;
    }
    int budget = kRequestsPerTurn;
    while (m_state == State::Serving || m_state == State::Ending) {
        if (overUnsentLimit()) {
            m_input->setWanted(false);
            watchUnsentAnswers();
            return;
        }
        if (budget <= 0) {
            postTurn();
            return;
        }
        if (m_session->hasPendingBatch()) {
            budget -= Session::kBatchSlice;
            deliver(m_session->continueBatch());
            continue;
        }
        wire::FrameSplitter::Result next = m_splitter.next();
        if (next.status == wire::FrameSplitter::Status::Frame) {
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
        const std::chrono::milliseconds delay =
            m_shared.failures.record(m_peer, reply.refusal, label());
        if (delay.count() > 0) {
            m_heldReply = std::move(reply.line);
            m_state = State::Delaying;
            m_input->setWanted(false);
            m_tokenTimer.stop();
            m_messageTimer.stop();
            m_delayTimer.start(static_cast<int>(delay.count()), Qt::PreciseTimer, this);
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
    if (m_socket->write(line) < 0) {
        finish(QStringLiteral("the client is gone"));
        return;
    }
    // Out now rather than on the event loop's next turn: the client is waiting for it.
    m_socket->flush();
    if (m_state == State::Finished) return;
    if (m_socket->bytesToWrite() > kLargeBufferBytes) {
        m_heldLargeBuffers = true;
    } else if (line.size() > kLargeBufferBytes) {
        emit largeBuffersReleased();
    }
}

void ClientConnection::closeAfterReply() {
    m_state = State::Closing;
    m_tokenTimer.stop();
    m_messageTimer.stop();
    m_stallTimer.stop();
    m_graceTimer.start(kGraceMilliseconds, this);
    m_input->setWanted(true);
    shutDownWhenFlushed();
    drainInput();
}

// Half-closes once the answers have left, so the client reads them and then sees the end of
// the stream.
void ClientConnection::shutDownWhenFlushed() {
    if (m_state == State::Closing) ClosingSocket::shutDownWhenFlushed(*m_socket, m_shutDown);
}

void ClientConnection::onBytesWritten() {
    if (m_state == State::Closing) shutDownWhenFlushed();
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
    if (m_heldLargeBuffers && m_socket->bytesToWrite() == 0) {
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
    return m_socket->bytesToWrite() > m_shared.settings.limits.maxUnsentBytes;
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
        send(m_heldReply);
        m_heldReply.clear();
        if (m_state != State::Finished) closeAfterReply();
    } else if (id == m_graceTimer.timerId()) {
        finish();
    } else {
        QObject::timerEvent(event);
    }
}

void ClientConnection::finish(const QString& reason) {
    if (m_state == State::Finished) return;
    m_state = State::Finished;
    for (QBasicTimer* timer :
         {&m_tokenTimer, &m_messageTimer, &m_stallTimer, &m_delayTimer, &m_graceTimer})
        timer->stop();
    const QString line =
        QStringLiteral("%1 closed after %2 message(s)").arg(label()).arg(m_requests);
    qCInfo(lcAppServer).noquote() << (reason.isEmpty() ? line
                                                       : line + QStringLiteral(": ") + reason);
    m_input->setWanted(false);
    m_socket->disconnect(this);
    m_socket->abort();
    uncount();
    if (m_heldLargeBuffers) emit largeBuffersReleased();
    emit closed();
    deleteLater();
}

}  // namespace kov::appserver
