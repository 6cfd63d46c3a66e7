// One HTTP answer as a service gives it; the port adds the status line, Content-Length, Date and
// Connection, and leaves the body out for HEAD and 304.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace kov::appserver {

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;  // further fields, as they are to be sent

    void addHeader(const QByteArray& name, const QByteArray& value) {
        headers.append(qMakePair(name, value));
    }

    // A one-line plain text answer: the line and its line end.
    static HttpResponse text(int status, const QByteArray& line) {
        return HttpResponse{status, "text/plain; charset=utf-8", line + '\n', {}};
    }
};

}  // namespace kov::appserver
