// What the HTTP port serves: the port knows sockets, framing and bounds; a service knows paths.
// One service instance per I/O thread (SessionSource::httpService), on what that thread's source
// holds, so that a request is answered inline like a JSON-RPC call.
#pragma once

#include <QString>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace kov::appserver {

class HttpService {
public:
    virtual ~HttpService() = default;
    // Never throws; `route` receives a short fixed name of what answered ("healthz", "metrics",
    // ...) for the port's metrics, never text from the request.
    virtual HttpResponse handle(const HttpRequest& request, QString* route) = 0;
};

}  // namespace kov::appserver
