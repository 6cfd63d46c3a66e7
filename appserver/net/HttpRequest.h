// One HTTP request as the port hands it to its service: no body (the port refuses bodies), the
// target split into path and query, the header fields with their names in lower case.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace kov::appserver {

struct HttpRequest {
    QByteArray method;  // "GET", "HEAD", ...
    QByteArray path;    // percent-encoded, as sent
    QByteArray query;   // after '?', without it; empty when none
    QList<QPair<QByteArray, QByteArray>> headers;

    // The first field of that (lower-case) name; empty when none.
    QByteArray header(const QByteArray& lowerCaseName) const {
        for (const auto& [name, value] : headers)
            if (name == lowerCaseName) return value;
        return {};
    }
};

}  // namespace kov::appserver
