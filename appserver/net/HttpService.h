// What the HTTP port serves: the port knows sockets, framing and bounds; a service knows paths.
// One service instance per I/O thread, on that thread's database connection, so that a request
// is answered inline like a JSON-RPC call.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace kov::appserver {

class Database;

class HttpService {
public:
    virtual ~HttpService() = default;
    // Never throws; `route` receives a short fixed name of what answered ("healthz", "metrics",
    // ...) for the port's metrics, never text from the request.
    virtual HttpResponse handle(const HttpRequest& request, QString* route) = 0;
};

using HttpServiceFactory = std::function<std::unique_ptr<HttpService>(Database&)>;

}  // namespace kov::appserver
