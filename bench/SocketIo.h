// Blocking socket helpers shared by both ends of the bare loopback limit.
#pragma once

#include <cstddef>

namespace kov::bench::SocketIo {

// Turns Nagle's delay off, as the real client and server do.
void setNoDelay(int socket);
// Sends every byte; false when the peer has gone.
bool sendAll(int socket, const char* data, std::size_t size);
// Receives exactly `size` bytes into `buffer` (at least that large); false when the peer has gone.
bool receiveAll(int socket, char* buffer, std::size_t size);

}  // namespace kov::bench::SocketIo
