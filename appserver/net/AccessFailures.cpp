/*
 * Decides how long a refused token attempt is held back and whether it is answered, and keeps the
 * log short under many refusals. record() combines two waits, one that grows with the address's
 * wrong tokens and one for a server-wide turn, and the longer wins. What it does not log it counts
 * per address, and logSummary() reports and clears those counts. Both take the mutex, and the
 * private helpers rely on record() holding it.
 */
#include "net/AccessFailures.h"

#include <QStringList>
#include <algorithm>

#include "base/Log.h"

namespace kov::appserver {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kFirstDelay = 100ms;
constexpr std::chrono::milliseconds kLongestDelay = 5000ms;
constexpr qint64 kForgetAfterMs = 15 * 60 * 1000;
// Addresses remembered at most; past it the quiet ones go, and then the longest unseen.
constexpr qsizetype kMaxPeers = 16384;
constexpr qsizetype kAddressesInSummary = 5;

// Gives 100 ms for 1 wrong token, 200 for 2 and 3200 for 6; the seventh would be 6400 and is cut
// to 5000. The bound of 16 doublings keeps the shift in range however large the count grows.
std::chrono::milliseconds delayAfter(int wrongTokens) {
    if (wrongTokens <= 0) return 0ms;
    const int doublings = std::min(wrongTokens - 1, 16);
    return std::min<std::chrono::milliseconds>(kFirstDelay * (1LL << doublings), kLongestDelay);
}

}  // namespace

// A rate of 20 gives a turn every 50 ms. The inner bound prevents division by zero, and the outer
// one keeps a turn at 1 ms or more for rates above 1000.
AccessFailures::AccessFailures(int wrongTokensPerSecond)
    : m_turnMilliseconds(std::max<qint64>(1, 1000 / std::max(1, wrongTokensPerSecond))) {
    m_clock.start();
}

AccessFailures::Verdict AccessFailures::record(const QHostAddress& peer, Session::Refusal why,
                                               const QString& label) {
    const bool wrongToken = why == Session::Refusal::TokenWrong;
    const QMutexLocker lock(&m_mutex);
    // Room is made before the reference to the entry is taken, since erasing from the hash would
    // invalidate it.
    if (!m_peers.contains(peer) && m_peers.size() >= kMaxPeers) makeRoomForAPeer();
    Peer& entry = m_peers[peer];
    // A new entry's timer has never started, hence the isValid() check.
    if (entry.sinceLast.isValid() && entry.sinceLast.elapsed() > kForgetAfterMs) entry = Peer{};
    entry.sinceLast.start();
    Verdict verdict;
    if (wrongToken) {
        ++entry.wrongTokens;
        const std::chrono::milliseconds turn = serverWideTurn();
        if (turn > kLongestDelay) {
            verdict = Verdict{kLongestDelay, false};
            ++m_unanswered;
        } else {
            // A third wrong token with a turn 50 ms away waits its own 400 ms.
            verdict.delay = std::max(delayAfter(entry.wrongTokens), turn);
        }
    }
    if (m_loggedThisPeriod) {
        ++entry.unlogged;
    } else {
        m_loggedThisPeriod = true;
        qCWarning(lcAppServer).noquote()
            << QStringLiteral(
                   "%1 access denied from %2 (%3); further refusals are summarised once a "
                   "minute")
                   .arg(label, peer.toString(),
                        wrongToken ? QStringLiteral("wrong token") : QStringLiteral("no token"));
    }
    return verdict;
}

// The wait until this wrong token's turn; a turn is taken only by an answer that will be sent.
std::chrono::milliseconds AccessFailures::serverWideTurn() {
    const qint64 now = m_clock.elapsed();
    // Idle time earns no burst: a turn is never earlier than now. With 50 ms turns, the 101st
    // token of a simultaneous burst waits 5000 ms and the 102nd, at 5050, gets no turn.
    const qint64 turn = std::max(now, m_nextTurn);
    const std::chrono::milliseconds wait(turn - now);
    if (wait <= kLongestDelay) m_nextTurn = turn + m_turnMilliseconds;
    return wait;
}

void AccessFailures::logSummary() {
    const QMutexLocker lock(&m_mutex);
    // Starts a new period, so the next refusal gets its own line again.
    m_loggedThisPeriod = false;
    int total = 0;
    QList<std::pair<int, QHostAddress>> counts;
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        if (it->unlogged > 0) counts.append({it->unlogged, it.key()});
        total += it->unlogged;
        it->unlogged = 0;
    }
    const int unanswered = std::exchange(m_unanswered, 0);
    if (total == 0) return;
    std::sort(counts.begin(), counts.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList shown;
    for (qsizetype i = 0; i < std::min(counts.size(), kAddressesInSummary); ++i)
        shown.append(
            QStringLiteral("%1: %2").arg(counts.at(i).second.toString()).arg(counts.at(i).first));
    QString line = QStringLiteral("access denied %1 more time(s) from %2 address(es) (%3)")
                       .arg(total)
                       .arg(counts.size())
                       .arg(shown.join(QStringLiteral(", ")));
    if (unanswered > 0)
        line +=
            QStringLiteral("; %1 wrong token(s) closed unanswered, over the limit of %2 a second")
                .arg(unanswered)
                .arg(1000 / m_turnMilliseconds);
    qCWarning(lcAppServer).noquote() << line;
}

// Quiet addresses first; if they are not enough, the half that was seen longest ago (their
// delays start again from the first).
void AccessFailures::makeRoomForAPeer() {
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        // Addresses with unlogged refusals stay in this pass, so the summary can still count them.
        if (it->unlogged == 0 && it->sinceLast.elapsed() > kForgetAfterMs) {
            it = m_peers.erase(it);
        } else {
            ++it;
        }
    }
    if (m_peers.size() < kMaxPeers) return;
    QList<qint64> ages;
    ages.reserve(m_peers.size());
    for (const Peer& peer : std::as_const(m_peers)) ages.append(peer.sinceLast.elapsed());
    // Sorted from oldest to newest, the middle age becomes the cut; ages equal to it go too, so
    // more than half may be dropped.
    std::nth_element(ages.begin(), ages.begin() + ages.size() / 2, ages.end(), std::greater<>());
    const qint64 cut = ages.at(ages.size() / 2);
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        if (it->sinceLast.elapsed() >= cut) {
            it = m_peers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kov::appserver
