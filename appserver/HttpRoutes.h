// What the server's HTTP port serves:
//   GET /healthz                  200 "ok" while the process serves, 503 once it is stopping
//   GET /readyz                   200 "pronto" when the database answers and its schema is this
//                                 server's version; 503 with the reason otherwise
//   GET /metrics                  the metrics, in the Prometheus text format
//   GET /calendario/CODE.ics?token=TOKEN
//                                 the operator's days as iCalendar (CalendarFeed), 304 for a
//                                 current If-None-Match, 404 for any code or token that does not
//                                 open it, without saying which
// HEAD is answered like GET without the body; other methods get 405.
#pragma once

#include <atomic>
#include <memory>

#include "net/HttpService.h"

namespace kov::appserver {

class Database;

// Shared by every I/O thread's routes and by main, which raises `stopping` on a stop request.
struct HttpState {
    std::atomic<bool> stopping{false};
};

class HttpRoutes : public HttpService {
public:
    HttpRoutes(Database& database, std::shared_ptr<const HttpState> state)
        : m_database(database), m_state(std::move(state)) {}

    HttpResponse handle(const HttpRequest& request, QString* route) override;

private:
    HttpResponse health() const;
    HttpResponse readiness();
    HttpResponse feed(const HttpRequest& request, const QByteArray& code);

    Database& m_database;
    std::shared_ptr<const HttpState> m_state;
};

}  // namespace kov::appserver
