// The client end of the bare loopback limit (see EchoServer): one persistent connection with
// TCP_NODELAY, blocking calls, buffers kept between round trips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LoopbackConnection.h"

namespace kov::bench {

class EchoClient {
public:
    // Connects to 127.0.0.1:port; throws std::runtime_error when it cannot.
    explicit EchoClient(std::uint16_t port);

    // Sends a request of requestBytes (raised to the header's size when smaller) and waits for
    // all replyBytes of the answer; throws std::runtime_error when the connection fails.
    void roundTrip(std::size_t requestBytes, std::size_t replyBytes);

private:
    void prepareRequest(std::size_t requestBytes, std::size_t replyBytes);

    LoopbackConnection m_connection;
    std::string m_request;
    std::vector<char> m_reply;
};

}  // namespace kov::bench
