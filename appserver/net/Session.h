// The protocol's side of one connection: the connection hands it each complete message and
// sends what it answers. The connection knows bytes, bounds and timers; the session knows what
// the messages mean.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kov::appserver {

class Session {
public:
    // Why the session refused the client. The connection delays and summarises refusals per
    // address (AccessFailures): the session knows nothing of the peer.
    enum class Refusal { None, TokenMissing, TokenWrong };
    struct Reply {
        QByteArray line;  // empty when nothing is to be sent (notifications)
        bool closeConnection = false;
        Refusal refusal = Refusal::None;
        bool batchPending = false;  // a batch has more requests to run: call continueBatch()
    };
    // The most requests of a batch that one call runs, so that the other connections of the
    // thread are served between two slices of a long batch.
    static constexpr int kBatchSlice = 8;

    virtual ~Session() = default;

    // One frame in, at most one line out. A batch runs its first slice here; while the reply
    // says batchPending, continueBatch() runs the next ones, the last of which carries the line.
    virtual Reply handleFrame(QByteArrayView frame) = 0;
    virtual Reply continueBatch() = 0;
    virtual bool hasPendingBatch() const = 0;
    // True once the client has shown the access token the server requires.
    virtual bool hasShownToken() const = 0;
    // What the session holds in memory between two calls (a batch under way), for the server's
    // memory budget; zero when it holds nothing.
    virtual qsizetype heldBytes() const = 0;
    // Forgets a batch under way, unanswered: the connection is being closed for want of memory.
    virtual void dropBatch() = 0;
};

}  // namespace kov::appserver
