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
constexpr qsizetype kPeersBeforePruning = 4096;
constexpr qsizetype kAddressesInSummary = 5;

std::chrono::milliseconds delayAfter(int wrongTokens) {
    if (wrongTokens <= 0) return 0ms;
    const int doublings = std::min(wrongTokens - 1, 16);
    return std::min<std::chrono::milliseconds>(kFirstDelay * (1LL << doublings), kLongestDelay);
}

}  // namespace

std::chrono::milliseconds AccessFailures::record(const QHostAddress& peer, Session::Refusal why,
                                                 const QString& label) {
    const bool wrongToken = why == Session::Refusal::TokenWrong;
    const QMutexLocker lock(&m_mutex);
    if (m_peers.size() > kPeersBeforePruning) forgetQuietPeers();
    Peer& entry = m_peers[peer];
    if (entry.sinceLast.isValid() && entry.sinceLast.elapsed() > kForgetAfterMs) entry = Peer{};
    entry.sinceLast.start();
    if (wrongToken) ++entry.wrongTokens;
    if (entry.loggedThisPeriod) {
        ++entry.unlogged;
    } else {
        entry.loggedThisPeriod = true;
        qCWarning(lcAppServer).noquote()
            << QStringLiteral(
                   "%1 access denied from %2 (%3); further refusals from this "
                   "address are summarised")
                   .arg(label, peer.toString(),
                        wrongToken ? QStringLiteral("wrong token") : QStringLiteral("no token"));
    }
    return wrongToken ? delayAfter(entry.wrongTokens) : 0ms;
}

void AccessFailures::logSummary() {
    const QMutexLocker lock(&m_mutex);
    int total = 0;
    QList<std::pair<int, QHostAddress>> counts;
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        if (it->unlogged > 0) counts.append({it->unlogged, it.key()});
        total += it->unlogged;
        it->unlogged = 0;
        it->loggedThisPeriod = false;
    }
    if (total == 0) return;
    std::sort(counts.begin(), counts.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList shown;
    for (qsizetype i = 0; i < std::min(counts.size(), kAddressesInSummary); ++i)
        shown.append(
            QStringLiteral("%1: %2").arg(counts.at(i).second.toString()).arg(counts.at(i).first));
    qCWarning(lcAppServer).noquote()
        << QStringLiteral("access denied %1 more time(s) from %2 address(es) (%3)")
               .arg(total)
               .arg(counts.size())
               .arg(shown.join(QStringLiteral(", ")));
}

void AccessFailures::forgetQuietPeers() {
    for (auto it = m_peers.begin(); it != m_peers.end();) {
        if (it->unlogged == 0 && it->sinceLast.elapsed() > kForgetAfterMs) {
            it = m_peers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kov::appserver
