/*
 * Repeats send and recv until the whole size has moved, since a stream socket may take or give
 * fewer bytes per call.
 */
#include "SocketIo.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace kov::bench::SocketIo {

void setNoDelay(int socket) {
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool sendAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, a send to a closed peer would raise SIGPIPE, which by default ends
        // the process.
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool receiveAll(int socket, char* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::recv(socket, buffer, size, 0);
        if (got <= 0) return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace kov::bench::SocketIo
