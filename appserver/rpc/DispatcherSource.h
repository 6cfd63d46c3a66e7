// The sessions of one I/O thread: a dispatcher for each connection, all on the thread's own
// database connection.
#pragma once

#include <memory>

#include "net/SessionSource.h"

namespace kov::appserver {

class Database;
struct ServerContext;

// The database connection is opened when the thread starts. Nothing of a connection's
// acceptance depends on it: a connection is taken and answered while the database is down, and
// its calls then get the store's failure status until a later call connects.
class DispatcherSource : public SessionSource {
public:
    // `context` outlives the server that uses the factory.
    static SessionSourceFactory factory(const ServerContext& context);

    DispatcherSource(int number, const ServerContext& context);
    ~DispatcherSource() override;

    std::unique_ptr<Session> newSession() override;
    QByteArray tooManyConnectionsLine(qint64 maxConnections) const override;
    QByteArray tooLongLine(qint64 maxMessageBytes) const override;
    // The thread's database connection, for what else the thread serves on it.
    Database& database() { return *m_database; }

private:
    const ServerContext& m_context;
    std::unique_ptr<Database> m_database;
};

}  // namespace kov::appserver
