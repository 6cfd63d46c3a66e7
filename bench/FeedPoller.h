// Calendar programs polling their subscriptions: a paced load of HTTP GETs of the server's
// calendar feeds, each on a connection of its own ("Connection: close"), as calendar programs
// poll, nearly all with the entity tag they hold (answered 304), one in kFullPollEvery without
// (answered with the whole calendar).
#pragma once

#include <QByteArray>
#include <QList>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kov::bench {

struct FeedSubscription {
    QByteArray path;  // "/calendario/CODE.ics?token=..."
    QByteArray etag;  // quoted, as the feed answered it
};

class FeedPoller {
public:
    static constexpr int kFullPollEvery = 100;

    // Starts `threads` threads that together make `pollsPerSecond` polls a second.
    FeedPoller(std::uint16_t httpPort, QList<FeedSubscription> subscriptions, double pollsPerSecond,
               int threads = 4);
    // Stops and joins the threads.
    ~FeedPoller();
    FeedPoller(const FeedPoller&) = delete;
    FeedPoller& operator=(const FeedPoller&) = delete;

    struct Result {
        double pollsPerSecond;
        double p99Seconds;
        long long notModified;
        long long full;
    };
    // Stops the load; throws std::runtime_error when a poll got anything but 304 or 200.
    Result stop();

    // One poll: the status of the answer (0 when the server closed without one).
    static int poll(std::uint16_t port, const FeedSubscription& feed, bool withTag,
                    QByteArray* etag = nullptr);

private:
    void run(int thread, int threads, double pollsPerSecond);

    std::uint16_t m_port;
    QList<FeedSubscription> m_subscriptions;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
    std::vector<std::vector<double>> m_latencies;
    std::vector<long long> m_notModified;
    std::vector<long long> m_full;
    std::vector<std::string> m_errors;
    double m_started = 0;
    bool m_stopped = false;
};

}  // namespace kov::bench
