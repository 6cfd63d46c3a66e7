// Everything one I/O thread serves, on the thread's one database connection: the JSON-RPC
// sessions (rpc's DispatcherSource) and the HTTP port's routes.
#pragma once

#include <memory>

#include "HttpRoutes.h"
#include "net/SessionSource.h"
#include "rpc/DispatcherSource.h"

namespace kov::appserver {

struct ServerContext;

class ServerThreadSource : public SessionSource {
public:
    // `context` outlives the server that uses the factory.
    static SessionSourceFactory factory(const ServerContext& context,
                                        std::shared_ptr<const HttpState> httpState);

    ServerThreadSource(int number, const ServerContext& context,
                       std::shared_ptr<const HttpState> httpState)
        : m_rpc(number, context), m_http(m_rpc.database(), std::move(httpState)) {}

    std::unique_ptr<Session> newSession() override { return m_rpc.newSession(); }
    QByteArray tooManyConnectionsLine(qint64 maxConnections) const override {
        return m_rpc.tooManyConnectionsLine(maxConnections);
    }
    QByteArray tooLongLine(qint64 maxMessageBytes) const override {
        return m_rpc.tooLongLine(maxMessageBytes);
    }
    HttpService* httpService() override { return &m_http; }

private:
    DispatcherSource m_rpc;
    HttpRoutes m_http;
};

}  // namespace kov::appserver
