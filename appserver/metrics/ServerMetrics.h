// The server's metrics, one process-wide set that every thread updates and GET /metrics writes.
// Label values come from the server's own vocabulary only (method names it serves, route names,
// reasons), never from what a client sends, so that no client can make the page grow.
#pragma once

#include "metrics/Metrics.h"

namespace kov::appserver::metrics {

struct ServerMetrics {
    Registry registry;
    // {method, outcome}: outcome "ok", "failure" (a failure status) or "error" (a JSON-RPC error).
    CounterFamily& calls;
    HistogramFamily& callSeconds;  // {method}
    GaugeFamily& connectionsOpen;  // {port}: "rpc" or "http"
    // {port, reason}: "limit" (over --max-connections), "stopping", "overflow" (closed
    // unanswered while too many refusals were under way), "socket" (the socket could not be
    // taken), "descriptors" (answered on the spare descriptor while out of file descriptors).
    CounterFamily& connectionsRefused;
    CounterFamily& httpRequests;     // {route, code}
    GaugeFamily& httpBufferedBytes;  // what the HTTP port holds: unparsed requests, unsent answers
    // What every connection of both ports holds against the memory budget (--max-memory), and
    // the budget; the server sets them as it checks the budget, ten times a second.
    GaugeFamily& memoryBudgetUsedBytes;
    GaugeFamily& memoryBudgetLimitBytes;
    CounterFamily& databaseErrors;  // {kind}: "lost", "busy", "failed"
    CounterFamily& databaseReconnects;
    CounterFamily& idempotentRepeats;
    GaugeFamily& buildInfo;  // {version, qt}, always 1

    ServerMetrics();
};

ServerMetrics& server();

// The label of a method that the server does not serve.
inline constexpr char kUnknownMethod[] = "unknown";

}  // namespace kov::appserver::metrics
