/*
 * Builds the one set of metrics that the whole process updates. The constructor adds the families
 * to the registry, keeps a reference to each, and then creates the children whose label values are
 * known beforehand. Other code gets the set from server() and updates children through those
 * references, as a connection does when it adds 1 to the open count at its start and takes it off
 * at its end.
 */
#include "metrics/ServerMetrics.h"

#include <QCoreApplication>

namespace kov::appserver::metrics {

namespace {

// From a tenth of a millisecond (a reading served from the cache) to ten seconds (a save waiting
// for a lock).
std::vector<double> callBuckets() {
    // Upper bounds in seconds, in ascending order; a call slower than 10 s is left to the +Inf
    // bucket after them.
    return {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
            0.05,   0.1,     0.25,   0.5,   1,      2.5,   5,    10};
}

}  // namespace

// The registry is declared first in the struct, so it exists before the references are bound to
// its families. Members are initialised in declaration order, so that order is also the one in
// which the families appear in the exposition.
ServerMetrics::ServerMetrics()
    : calls(registry.counter("kov_rpc_calls_total",
                             "JSON-RPC calls answered, by method and outcome.",
                             {"method", "outcome"})),
      callSeconds(registry.histogram("kov_rpc_call_duration_seconds",
                                     "Time from a call's decoding to its answer, by method.",
                                     {"method"}, callBuckets())),
      connectionsOpen(
          registry.gauge("kov_connections_open", "Connections being served, by port.", {"port"})),
      connectionsRefused(registry.counter("kov_connections_refused_total",
                                          "Connections refused, by port and reason.",
                                          {"port", "reason"})),
      httpRequests(registry.counter("kov_http_requests_total",
                                    "HTTP requests answered, by route and status code.",
                                    {"route", "code"})),
      httpBufferedBytes(registry.gauge(
          "kov_http_buffered_bytes",
          "Bytes the HTTP port holds: requests not yet parsed and answers not yet sent.")),
      memoryBudgetUsedBytes(registry.gauge(
          "kov_memory_budget_used_bytes",
          "Bytes buffered against the memory budget by the connections of both ports: answers "
          "not yet sent, requests not yet run, batches under way.")),
      memoryBudgetLimitBytes(registry.gauge("kov_memory_budget_limit_bytes",
                                            "The memory budget of every connection together.")),
      databaseErrors(registry.counter("kov_database_errors_total",
                                      "Database statements that failed, by kind.", {"kind"})),
      databaseReconnects(registry.counter(
          "kov_database_reconnects_total",
          "Database connections made again after one was lost or could not be made.")),
      idempotentRepeats(registry.counter(
          "kov_idempotent_repeats_total",
          "Saves repeated under an idempotency key, answered without applying them again.")),
      buildInfo(registry.gauge("kov_build_info", "The server's version and Qt's; always 1.",
                               {"version", "qt"})) {
    // with() makes a child on first use, so asking for it here starts it at 0 before the first
    // connection or error.
    for (const char* port : {"rpc", "http"}) connectionsOpen.with({QString::fromLatin1(port)});
    for (const char* kind : {"lost", "busy", "failed"})
        databaseErrors.with({QString::fromLatin1(kind)});
    databaseReconnects.get();
    idempotentRepeats.get();
    httpBufferedBytes.get();
    memoryBudgetUsedBytes.get();
    memoryBudgetLimitBytes.get();
}

// Built by the first call; threads that arrive during the construction wait for it to end.
ServerMetrics& server() {
    static ServerMetrics metrics;
    return metrics;
}

}  // namespace kov::appserver::metrics
