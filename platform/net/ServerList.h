// The application servers a connection may reach: the session's server text, a comma-separated
// list of "name", "name:port" or "[IPv6]:port", each name without a port taking the default one.
#pragma once

#include <QString>
#include <vector>

struct TServerAddress {
    QString host;
    int port = 0;
    bool operator==(const TServerAddress&) const = default;
    // "host:port", an IPv6 address in brackets, as the messages name a server.
    QString Text() const;
};

// Blanks around entries are dropped and empty entries skipped. An entry whose port is not a
// number from 1 to 65535 is named in `error` and nothing is returned.
std::vector<TServerAddress> ParseServerList(const QString& text, int defaultPort,
                                            QString* error = nullptr);
