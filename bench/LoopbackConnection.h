// A blocking TCP connection to 127.0.0.1 with Nagle's delay off, as the real client and server
// use; closed when it goes.
#pragma once

#include <cstdint>

namespace kov::bench {

class LoopbackConnection {
public:
    // Throws std::runtime_error("<who>: cannot connect") when it cannot connect to `port`.
    LoopbackConnection(std::uint16_t port, const char* who);
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    int socket() const { return m_socket; }

private:
    int m_socket = -1;
};

}  // namespace kov::bench
