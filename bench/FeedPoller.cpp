// Each thread polls on a fixed schedule (its share of the rate, from the start), so that the
// load stays at the rate asked for whatever the answers cost; a thread that falls behind polls
// at once, without bursts to catch up.
#include "FeedPoller.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "LoopbackConnection.h"
#include "Percentiles.h"
#include "SocketIo.h"

namespace kov::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds on a steady clock, which a change of the system time does not move; only differences
// between two readings mean anything.
double now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

// Each thread has its own slot in the four result vectors, sized before any thread starts, so the
// threads write without a lock. Needs at least one subscription, as run() takes a remainder by
// their number, and a rate above zero.
FeedPoller::FeedPoller(std::uint16_t httpPort, QList<FeedSubscription> subscriptions,
                       double pollsPerSecond, int threads)
    : m_port(httpPort),
      m_subscriptions(std::move(subscriptions)),
      m_latencies(std::size_t(threads)),
      m_notModified(std::size_t(threads)),
      m_full(std::size_t(threads)),
      m_errors(std::size_t(threads)) {
    // Set before the threads start, because run() derives each thread's first due time from it.
    m_started = now();
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back(
            [this, i, threads, pollsPerSecond] { run(i, threads, pollsPerSecond); });
}

// Joins only when stop() has not: joining a thread twice throws, and destroying one still joinable
// ends the program.
FeedPoller::~FeedPoller() {
    if (!m_stopped) {
        m_stop = true;
        for (std::thread& thread : m_threads) thread.join();
    }
}

// "Connection: close" lets the end of the stream mark the end of the answer, so the loop reads
// until recv gives nothing more and no length is parsed.
int FeedPoller::poll(std::uint16_t port, const FeedSubscription& feed, bool withTag,
                     QByteArray* etag) {
    LoopbackConnection connection(port, "feed poller");
    QByteArray request = "GET " + feed.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (withTag) request += "If-None-Match: " + feed.etag + "\r\n";
    request += "Connection: close\r\n\r\n";
    if (!SocketIo::sendAll(connection.socket(), request.constData(), std::size_t(request.size())))
        return 0;
    QByteArray answer;
    char chunk[65536];
    for (ssize_t got; (got = ::recv(connection.socket(), chunk, sizeof chunk, 0)) > 0;)
        answer.append(chunk, got);
    if (!answer.startsWith("HTTP/1.1 ")) return 0;
    if (etag) {
        // The leading line break ties the match to the start of a header line. The pattern is 8
        // characters long, hence field + 8 for the value; without the header, *etag stays as it
        // was.
        const qsizetype field = answer.indexOf("\r\nETag: ");
        if (field >= 0)
            *etag = answer.mid(field + 8, answer.indexOf("\r\n", field + 8) - field - 8);
    }
    // "HTTP/1.1 " is 9 characters, so the three digits of the status follow at index 9.
    return answer.mid(9, 3).toInt();
}

// With 4 threads at 1,000 polls a second the interval is 4 ms and thread 1 starts 1 ms after
// m_started, taking polls 1, 5, 9 and so on. Together the threads number the polls without gaps or
// repeats.
void FeedPoller::run(int thread, int threads, double pollsPerSecond) {
    const double interval = double(threads) / pollsPerSecond;
    double next = m_started + interval * thread / threads;
    std::vector<double>& latencies = m_latencies[std::size_t(thread)];
    try {
        for (long long n = thread; !m_stop.load(); n += threads) {
            const double wait = next - now();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            // Counts from the schedule and not from the present, so a late poll does not shift
            // those after it; a thread that is behind skips the sleep until it is back on time.
            next += interval;
            const FeedSubscription& feed =
                m_subscriptions.at(qsizetype(n % m_subscriptions.size()));
            const bool full = n % kFullPollEvery == 0;
            const double start = now();
            const int status = poll(m_port, feed, !full);
            latencies.push_back(now() - start);
            // Only 304 to a tagged poll and 200 to an untagged one count. Any other status, 0
            // included, ends this thread while the others poll on.
            if (status == 304 && !full) {
                ++m_notModified[std::size_t(thread)];
            } else if (status == 200 && full) {
                ++m_full[std::size_t(thread)];
            } else {
                throw std::runtime_error("a feed poll got " + std::to_string(status));
            }
        }
    } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the program, so its text waits here
        // for stop() to throw.
        m_errors[std::size_t(thread)] = e.what();
    }
}

// To be called once. The joins come before the slots are read, so no thread is still writing them.
FeedPoller::Result FeedPoller::stop() {
    m_stop = true;
    for (std::thread& thread : m_threads) thread.join();
    // Set before the errors are thrown, so that the destructor does not join again.
    m_stopped = true;
    const double elapsed = now() - m_started;
    for (const std::string& error : m_errors)
        if (!error.empty()) throw std::runtime_error(error);
    std::vector<double> all;
    Result result{0, 0, 0, 0};
    for (std::size_t i = 0; i < m_latencies.size(); ++i) {
        all.insert(all.end(), m_latencies[i].begin(), m_latencies[i].end());
        result.notModified += m_notModified[i];
        result.full += m_full[i];
    }
    // percentile99 needs a non-empty list, so a run without polls returns zeros.
    if (all.empty()) return result;
    result.pollsPerSecond = double(all.size()) / elapsed;
    result.p99Seconds = percentile99(all);
    return result;
}

}  // namespace kov::bench
