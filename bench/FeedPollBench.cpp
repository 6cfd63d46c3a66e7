// The subscribed operators are new ones with DaysPerFeed days each, about what a person's
// calendar holds over a few years, so that a full answer is the size calendar programs fetch.
#include "FeedPollBench.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "BenchStore.h"
#include "GeneratedDays.h"
#include "Percentiles.h"
#include "RpcLineClient.h"
#include "wire/Protocol.h"

namespace kov::bench {

namespace {

namespace protocol = kov::wire::protocol;

// A run takes 100 x 60 = 6,000 single saves, then one token and one full poll for each feed,
// before the first cell is measured.
constexpr int kFeeds = 100;
constexpr int kDaysPerFeed = 60;
// Operators of the feeds and of this table's saves, far from every other writer of the run.
constexpr long long kFirstFeedOperator = GeneratedDays::kFirstWriter + 200000000LL;
// The saves start 100,000,000 codes above the first feed operator, so they leave the polled
// calendars alone. A changed calendar could change its tag, and FeedPoller treats a tagged poll
// answered 200 as an error.
constexpr long long kFirstSaver = GeneratedDays::kFirstWriter + 300000000LL;

QByteArray createTokenLine(const QString& code) {
    const QJsonObject request{
        {"jsonrpc", "2.0"},
        {"id", 1},
        {"method", QStringLiteral("%1.%2").arg(QLatin1String(protocol::kCalendOperModule),
                                               QLatin1String(protocol::kCreateFeedToken))},
        {"params", QJsonArray{code}}};
    // Compact JSON holds no raw line break (one inside a string is escaped), so the appended '\n'
    // is the only one and ends the request.
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace

// Keeps a reference to the store, which must outlive this object, but a copy of the config.
FeedPollBench::FeedPollBench(const BenchStore& store, int serverPort, int httpPort,
                             QString fetchedCode, const BenchConfig& config)
    : m_store(store),
      m_port(serverPort),
      m_httpPort(httpPort),
      m_config(config),
      m_calls(store, serverPort, std::move(fetchedCode), config, kFirstSaver) {}

// Goes through the running server on both ports: days and tokens over one JSON-RPC connection,
// then each feed's first answer over HTTP. The returned subscriptions hold the tags that the
// tagged polls send later.
QList<FeedSubscription> FeedPollBench::subscribe() {
    RpcLineClient client{std::uint16_t(m_port)};
    QList<FeedSubscription> feeds;
    for (int feed = 0; feed < kFeeds; ++feed) {
        const QString code = GeneratedDays::operatorCode(kFirstFeedOperator + feed);
        // All the days go in before the feed is polled, since the tag has to belong to the
        // finished calendar for later polls to get 304.
        for (int day = 0; day < kDaysPerFeed; ++day)
            client.callOk(ConcurrencyBench::saveLine(code, day), "a feed's day was not saved");
        const QJsonObject made =
            QJsonDocument::fromJson(client.call(createTokenLine(code)).toByteArray())
                .object()
                .value("result")
                .toObject();
        // A reply with no result or no path ends up as an empty string here, because QJsonObject
        // yields empty values for absent keys; the check below covers each of these cases.
        const QByteArray path = made.value("path").toString().toLatin1();
        if (path.isEmpty()) throw std::runtime_error("CreateFeedToken gave no path");
        FeedSubscription subscription{path, {}};
        // The feed has no tag yet, so this poll goes without one and must get 200. The left side
        // of the || runs first and fills in the tag that the right side then checks.
        if (FeedPoller::poll(std::uint16_t(m_httpPort), subscription, false, &subscription.etag) !=
                200 ||
            subscription.etag.isEmpty())
            throw std::runtime_error("a feed did not answer its calendar");
        feeds.append(subscription);
    }
    return feeds;
}

// Measures each repetition quiet and then polled, and takes the ratio within that pair. The median
// of these ratios can differ from the ratio of the two printed medians: alone 1, 2, 4 and polled
// 1.1, 2.6, 4.4 give ratios 1.1, 1.3, 1.1, so 1.1 is printed, not 2.6 / 2 = 1.3. Needs at least
// one repetition.
void FeedPollBench::runCell(std::ostream& out, const char* kind,
                            const ConcurrencyBench::CallMaker& calls,
                            const QList<FeedSubscription>& feeds) {
    std::vector<double> alone, polled, ratios, rates, pollP99;
    for (int repetition = 0; repetition < m_config.concurrencyRepetitions; ++repetition) {
        const ConcurrencyBench::Sample quiet = m_calls.measure(kClients, calls);
        // The constructor starts the load, so polls are under way around the second measurement.
        // If that measurement throws, the destructor stops and joins the threads.
        FeedPoller poller(std::uint16_t(m_httpPort), feeds, kPollsPerSecond);
        const ConcurrencyBench::Sample busy = m_calls.measure(kClients, calls);
        // Joins the polling threads, so the next repetition's quiet half has no polls in it. It
        // throws on a bad poll before this repetition's figures are stored.
        const FeedPoller::Result polls = poller.stop();
        alone.push_back(quiet.p99Seconds);
        polled.push_back(busy.p99Seconds);
        ratios.push_back(busy.p99Seconds / quiet.p99Seconds);
        rates.push_back(polls.pollsPerSecond);
        pollP99.push_back(polls.p99Seconds);
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    const double ratio = median(ratios);
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-11s %-6s %7d %10.0f %10.3f %10.3f %7.3f (%.3f-%.3f) %10.2f  <= %.2f %s\n",
                  m_store.name().toStdString().c_str(), kind, kClients, median(rates),
                  median(alone) * 1e3, median(polled) * 1e3, ratio, *low, *high,
                  median(pollP99) * 1e3, kGoal, ratio <= kGoal ? "met" : "MISSED");
    out << line << std::flush;
}

// Subscribes once and polls the same feeds in all three cells.
void FeedPollBench::run(std::ostream& out) {
    const QList<FeedSubscription> feeds = subscribe();
    out << "\nfeed polls: p99 of " << kClients << " plain JSON-RPC clients alone and while "
        << kPollsPerSecond << " feed polls a second run (each on a new connection, 1 in "
        << FeedPoller::kFullPollEvery << " without its tag, " << kFeeds << " feeds of "
        << kDaysPerFeed << " days); ratio = with / without, median of "
        << m_config.concurrencyRepetitions << " repetitions of " << m_config.concurrencySeconds
        << " s (range in brackets); times in ms\n";
    char header[256];
    // The widths repeat those of runCell's rows and must change with them: the 21 of the ratio
    // column is 7 for the ratio plus 14 for a range such as " (0.950-1.100)".
    std::snprintf(header, sizeof header, "%-11s %-6s %7s %10s %10s %10s %21s %10s  %s\n", "backend",
                  "calls", "clients", "polls/s", "p99 alone", "p99 polled", "ratio (range)",
                  "poll p99", "goal");
    out << header;
    runCell(out, "lookup", m_calls.serverLookup(), feeds);
    runCell(out, "fetch", m_calls.serverFetch(), feeds);
    // The saves come last, so the lookup and fetch cells are over before this table's saves add
    // rows.
    runCell(out, "save", m_calls.serverSave(), feeds);
}

}  // namespace kov::bench
