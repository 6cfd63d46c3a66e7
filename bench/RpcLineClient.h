// A plain client of the real server: one blocking socket with TCP_NODELAY, a request line out,
// the answer line in; no JSON parsing, so that it costs what any lean client costs: the answer is
// received in place, each byte looked at once for the line end, as the echo client of the bare
// round trip receives its reply.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

#include "LoopbackConnection.h"

namespace kov::bench {

class RpcLineClient {
public:
    // Connects to 127.0.0.1:port; throws std::runtime_error when it cannot.
    explicit RpcLineClient(std::uint16_t port);

    // Sends `line` (ended by '\n') and returns the answer line, without its end, valid until the
    // next call; throws when the connection fails.
    QByteArrayView call(const QByteArray& line);
    // The same, for a call whose status must be ok: throws std::runtime_error(`failure`) when the
    // answer holds no ok status.
    void callOk(const QByteArray& line, const char* failure);

private:
    LoopbackConnection m_connection;
    QByteArray m_buffer;        // received bytes at its start, then room
    qsizetype m_received = 0;   // bytes received and not yet taken
    qsizetype m_lineBytes = 0;  // the last answer's bytes, its line end included
};

}  // namespace kov::bench
