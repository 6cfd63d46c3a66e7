// The bounds that keep one client from stopping, starving or locking out the others. Each is a
// command-line option of kov_appserver (ServerOptions) and is listed in docs/protocol.md.
#pragma once

#include <QtGlobal>

namespace kov::appserver {

struct ConnectionLimits {
    // Connections served at once; one more gets the -32005 line and is closed.
    qint64 maxConnections = 4096;
    // Longest message; a longer one gets -32004 and the connection is closed.
    qint64 maxMessageBytes = 1024 * 1024;
    // While more answer bytes than this wait to be sent, nothing more is read from the client.
    qint64 maxUnsentBytes = 4 * 1024 * 1024;
    // A batch with more requests is answered with one -32600 and nothing of it runs.
    qint64 maxBatchRequests = 1000;
    // Once a batch's answers reach this size, its remaining requests are not run and each gets
    // -32006. A single answer is never cut, however long.
    qint64 maxBatchAnswerBytes = 8 * 1024 * 1024;
    // With a token required, a connection that has not shown it by then is closed.
    qint64 tokenTimeoutSeconds = 10;
    // A message whose first byte has arrived must be complete by then, or the connection closes.
    qint64 messageTimeoutSeconds = 30;
    // What every connection together may hold in buffers (MemoryBudget); 0: its default for
    // maxConnections.
    qint64 maxMemoryBytes = 0;
};

}  // namespace kov::appserver
