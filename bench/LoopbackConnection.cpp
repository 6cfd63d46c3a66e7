/*
 * Opens the socket in the constructor and holds it until the destructor, so that an object that
 * exists has been connected.
 */
#include "LoopbackConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "SocketIo.h"

namespace kov::bench {

LoopbackConnection::LoopbackConnection(std::uint16_t port, const char* who)
    : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (m_socket < 0 ||
        ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // A constructor that throws gets no destructor call, so the socket is closed here; after a
        // failed socket() there is nothing to close.
        if (m_socket >= 0) ::close(m_socket);
        throw std::runtime_error(std::string(who) + ": cannot connect");
    }
    SocketIo::setNoDelay(m_socket);
}

LoopbackConnection::~LoopbackConnection() {
    ::close(m_socket);
}

}  // namespace kov::bench
