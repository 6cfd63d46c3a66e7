/*
 * Gives an I/O thread one database connection and builds, for each network connection, a
 * Dispatcher that borrows it, so the source must outlive its sessions.
 */
#include "rpc/DispatcherSource.h"

#include "base/Log.h"
#include "rpc/Dispatcher.h"
#include "rpc/ServerContext.h"
#include "storage/Database.h"

namespace kov::appserver {

SessionSourceFactory DispatcherSource::factory(const ServerContext& context) {
    return [&context](int number) { return std::make_unique<DispatcherSource>(number, context); };
}

DispatcherSource::DispatcherSource(int number, const ServerContext& context) : m_context(context) {
    // Threads are numbered from zero but named from one: number 0 gives "I/O thread 1" and "io-1".
    const QString label = QStringLiteral("I/O thread %1").arg(number + 1);
    m_database = std::make_unique<Database>(m_context.database,
                                            QStringLiteral("io-%1").arg(number + 1), label);
    // A failed open is only logged; m_database stays non-null, which newSession() needs to
    // dereference it.
    if (std::optional<StoreFailure> failed = m_database->open()) {
        qCWarning(lcAppServer).noquote()
            << label << "has no database connection yet; its calls fail until it has one";
    }
}

// Defined here because deleting the unique_ptr's Database needs the complete type, which the
// header only forward-declares.
DispatcherSource::~DispatcherSource() = default;

std::unique_ptr<Session> DispatcherSource::newSession() {
    return std::make_unique<Dispatcher>(m_context, *m_database);
}

QByteArray DispatcherSource::tooManyConnectionsLine(qint64 maxConnections) const {
    return Dispatcher::tooManyConnectionsLine(maxConnections);
}

QByteArray DispatcherSource::tooLongLine(qint64 maxMessageBytes) const {
    return Dispatcher::tooLongLine(maxMessageBytes);
}

}  // namespace kov::appserver
