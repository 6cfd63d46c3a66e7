// Refused token attempts, per peer address and server-wide, shared by every I/O thread: how long
// to hold the answer to a wrong token, whether to answer it at all, and what the log says.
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
// Server-wide, at most `wrongTokensPerSecond` wrong tokens are answered a second, whatever the
// number of addresses they come from: each takes the next free turn, one every 1/rate s, and its
// answer waits for that turn as well as for its address's delay. A wrong token whose turn would
// come later than the longest delay is not answered at all: its connection is closed after the
// longest delay, so that the guesser learns nothing sooner by being refused. (What makes guessing
// hopeless is the token's length, AccessToken::kMinimumLength; this keeps the guesses slow and
// their cost to the server, its log included, small.)
//
// Log: the first refusal of each period gets a line of its own; the others are counted and
// logged together by logSummary(), which the server calls once per period: one line, with the
// addresses that were refused the most.
class AccessFailures {
public:
    struct Verdict {
        std::chrono::milliseconds delay{0};  // how long the answer is held back
        bool answered = true;                // false: close, after the delay, without answering
    };

    explicit AccessFailures(int wrongTokensPerSecond = 20);

    // Records a refusal (TokenMissing for a request made before any token, TokenWrong).
    Verdict record(const QHostAddress& peer, Session::Refusal why, const QString& label);
    void logSummary();

private:
    struct Peer {
        int wrongTokens = 0;
        int unlogged = 0;
        QElapsedTimer sinceLast;
    };
    std::chrono::milliseconds serverWideTurn();
    void makeRoomForAPeer();

    const qint64 m_turnMilliseconds;
    QMutex m_mutex;
    QHash<QHostAddress, Peer> m_peers;
    QElapsedTimer m_clock;
    qint64 m_nextTurn = 0;  // on m_clock
    bool m_loggedThisPeriod = false;
    int m_unanswered = 0;  // this period
};

}  // namespace kov::appserver
