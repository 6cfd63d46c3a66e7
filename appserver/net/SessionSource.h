// Where one I/O thread gets the session of each connection it serves. It is made on that thread
// when the thread starts, so that what it holds (a database connection) belongs to the thread.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "net/HttpService.h"
#include "net/Session.h"

namespace kov::appserver {

class SessionSource {
public:
    virtual ~SessionSource() = default;

    virtual std::unique_ptr<Session> newSession() = 0;
    // The one line a client over the connection limit gets before the close.
    virtual QByteArray tooManyConnectionsLine(qint64 maxConnections) const = 0;
    // The answer to a message over the size bound, sent just before the connection is closed.
    virtual QByteArray tooLongLine(qint64 maxMessageBytes) const = 0;
    // What the thread's HTTP connections are answered by, on what the source holds; null when
    // the server has no HTTP port.
    virtual HttpService* httpService() { return nullptr; }
};

// Makes the source of I/O thread `number` (0 for the first), called on that thread.
using SessionSourceFactory = std::function<std::unique_ptr<SessionSource>(int number)>;

}  // namespace kov::appserver
