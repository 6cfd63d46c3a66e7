// Blocking socket helpers shared by both ends of the bare loopback limit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kov::bench::SocketIo {

// A blocking TCP socket connected to 127.0.0.1:`port` with Nagle's delay off; throws
// std::runtime_error("<who>: cannot connect") when it cannot be made.
int connectLoopback(std::uint16_t port, const char* who);

// Turns Nagle's delay off, as the real client and server do.
void setNoDelay(int socket);
// Sends every byte; false when the peer has gone.
bool sendAll(int socket, const char* data, std::size_t size);
// Receives exactly `size` bytes into `buffer` (at least that large); false when the peer has gone.
bool receiveAll(int socket, char* buffer, std::size_t size);

}  // namespace kov::bench::SocketIo
