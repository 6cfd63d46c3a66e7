// The texts are one line each, for load balancers' and people's logs alike; none says why a feed
// was not found.
#include "HttpRoutes.h"

#include <QUrlQuery>

#include "calendar/CalendarFeed.h"
#include "metrics/ServerMetrics.h"
#include "net/HttpDate.h"
#include "storage/Database.h"
#include "storage/Migrations.h"

namespace kov::appserver {

namespace {

constexpr char kFeedPrefix[] = "/calendario/";
constexpr char kFeedSuffix[] = ".ics";

HttpResponse notFound() {
    return HttpResponse::text(404, "não encontrado");
}

// Every 503 of these routes is built here and asks the client to try again after five seconds.
HttpResponse unavailable(const QString& reason) {
    HttpResponse response = HttpResponse::text(503, reason.toUtf8());
    response.addHeader("Retry-After", "5");
    return response;
}

// The token as the query carries it, percent-decoded.
QByteArray tokenOf(const QByteArray& query) {
    // QUrlQuery keeps a '+' as it is instead of reading it as a space, so a token that contains
    // one arrives whole.
    const QUrlQuery items(QString::fromLatin1(query));
    return items.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
}

// The validators go with 200 and 304 alike; no-cache makes a cache ask again every time, which
// costs the client a 304.
void addValidators(HttpResponse& response, const FeedAnswer& answer) {
    response.addHeader("ETag", answer.etag);
    // An invalid time leaves Last-Modified out; the ETag is sent regardless.
    if (answer.lastModified.isValid())
        response.addHeader("Last-Modified", HttpDate::format(answer.lastModified));
    response.addHeader("Cache-Control", "private, no-cache");
}

}  // namespace

// `route` receives one of six fixed words, never the path itself, so an operator's code does not
// end up in it. The method is judged before the path: a POST to an unknown path gets 405, not 404.
// HEAD runs the same code as GET.
HttpResponse HttpRoutes::handle(const HttpRequest& request, QString* route) {
    if (request.method != "GET" && request.method != "HEAD") {
        *route = QStringLiteral("method");
        HttpResponse refused = HttpResponse::text(405, "só GET e HEAD");
        refused.addHeader("Allow", "GET, HEAD");
        return refused;
    }
    const QByteArray& path = request.path;
    if (path == "/healthz") {
        *route = QStringLiteral("healthz");
        return health();
    }
    if (path == "/readyz") {
        *route = QStringLiteral("readyz");
        return readiness();
    }
    if (path == "/metrics") {
        *route = QStringLiteral("metrics");
        return HttpResponse{200,
                            "text/plain; version=0.0.4; charset=utf-8",
                            metrics::server().registry.exposition(),
                            {}};
    }
    if (path.startsWith(kFeedPrefix) && path.endsWith(kFeedSuffix)) {
        *route = QStringLiteral("calendario");
        // sizeof counts the closing NUL, hence the -1: the prefix is 12 characters and the suffix
        // 4. "/calendario/123.ics" has 19, which leaves 3 for the code. The prefix ends in '/' and
        // the suffix starts with '.', so they cannot overlap and the length is at least 0.
        const qsizetype start = qsizetype(sizeof(kFeedPrefix) - 1);
        const qsizetype length = path.size() - start - qsizetype(sizeof(kFeedSuffix) - 1);
        return feed(request, path.mid(start, length));
    }
    *route = QStringLiteral("other");
    return notFound();
}

// Leaves the database out, so a database failure shows in readiness() and not here.
HttpResponse HttpRoutes::health() const {
    if (m_state->stopping) return unavailable(QStringLiteral("encerrando"));
    return HttpResponse::text(200, "ok");
}

HttpResponse HttpRoutes::readiness() {
    if (m_state->stopping) return unavailable(QStringLiteral("encerrando"));
    int version = 0;
    if (std::optional<StoreFailure> failed = Migrations::recordedVersion(m_database, &version))
        return unavailable(failed->message);
    // Any difference counts, whether the recorded schema is older or newer than this server's.
    if (version != Migrations::latestVersion()) {
        return unavailable(QStringLiteral("o esquema do banco está na versão %1; este servidor "
                                          "usa a versão %2")
                               .arg(version)
                               .arg(Migrations::latestVersion()));
    }
    return HttpResponse::text(200, "pronto");
}

HttpResponse HttpRoutes::feed(const HttpRequest& request, const QByteArray& code) {
    const FeedAnswer answer =
        CalendarFeed::answer(m_database, QString::fromLatin1(code), tokenOf(request.query),
                             request.header("if-none-match"));
    switch (answer.kind) {
        // An unknown path gets this same answer.
        case FeedAnswer::Kind::NotFound:
            return notFound();
        case FeedAnswer::Kind::Failed:
            return unavailable(answer.failure);
        case FeedAnswer::Kind::NotModified: {
            // Without a body or content type; the client keeps the copy that the validators
            // confirm.
            HttpResponse response{304, {}, {}, {}};
            addValidators(response, answer);
            return response;
        }
        case FeedAnswer::Kind::Calendar: {
            HttpResponse response{200, "text/calendar; charset=utf-8", answer.body, {}};
            addValidators(response, answer);
            return response;
        }
    }
    // Each listed kind has returned by now; this return covers a value outside the enumeration.
    return notFound();
}

}  // namespace kov::appserver
