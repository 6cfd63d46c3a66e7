// Refused token attempts, per peer address, shared by every I/O thread: how long to hold the
// answer to a wrong token, and what the log says about refusals.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <chrono>

#include "net/Session.h"

namespace kov::appserver {

// Only a wrong token is delayed: 100 ms for the first from an address, doubling with each
// further one, at most 5 s, forgotten after a quiet quarter of an hour. A correct token, a call
// made without a token, and every other connection from the same address are never delayed, so
// an office behind one address cannot lock itself out. The delay is applied by the connection
// with a timer: nothing here blocks.
//
// Log: the first refusal from an address in each period gets a line of its own; the others are
// counted and logged together by logSummary(), which the server calls once per period.
class AccessFailures {
public:
    // Records a refusal (TokenMissing for a request made before any token, TokenWrong). Returns
    // how long the answer to it is to be held back.
    std::chrono::milliseconds record(const QHostAddress& peer, Session::Refusal why,
                                     const QString& label);
    void logSummary();

private:
    struct Peer {
        int wrongTokens = 0;
        int unlogged = 0;
        bool loggedThisPeriod = false;
        QElapsedTimer sinceLast;
    };
    void forgetQuietPeers();

    QMutex m_mutex;
    QHash<QHostAddress, Peer> m_peers;
};

}  // namespace kov::appserver
