// A plain client of the real server: one blocking socket with TCP_NODELAY, a request line out,
// the answer line in; no JSON parsing, so that it costs what any lean client costs.
#pragma once

#include <QByteArray>
#include <cstdint>

#include "LoopbackConnection.h"

namespace kov::bench {

class RpcLineClient {
public:
    // Connects to 127.0.0.1:port; throws std::runtime_error when it cannot.
    explicit RpcLineClient(std::uint16_t port);

    // Sends `line` (ended by '\n') and returns the answer line; throws when the connection
    // fails.
    const QByteArray& call(const QByteArray& line);
    // The same, for a call whose status must be ok: throws std::runtime_error(`failure`) when the
    // answer holds no ok status.
    void callOk(const QByteArray& line, const char* failure);

private:
    LoopbackConnection m_connection;
    QByteArray m_buffer;
    QByteArray m_answer;
};

}  // namespace kov::bench
