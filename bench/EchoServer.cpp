/*
 * Answers requests on one background thread: the constructor opens the listening socket and starts
 * the thread, run() accepts a connection, serve() gathers bytes up to a line end and answer()
 * sends the filler. The destructor runs on another thread and reaches a blocked accept or recv by
 * setting m_stopping and shutting the sockets down.
 */
#include "EchoServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "SocketIo.h"

namespace kov::bench {

EchoServer::EchoServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) throw std::runtime_error("echo server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is still 0, so bind picks a free one, and getsockname writes the choice
    // back into address for m_port.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        throw std::runtime_error("echo server: cannot listen on the loopback address");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

EchoServer::~EchoServer() {
    // Set before m_serving is read, while run() stores m_serving before it reads m_stopping:
    // whichever thread is first, one of them sees the other's store.
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    if (const int connection = m_serving.load(); connection >= 0) ::shutdown(connection, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

void EchoServer::run() {
    while (!m_stopping) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        SocketIo::setNoDelay(connection);
        m_serving = connection;
        // The destructor may have run its shutdown before m_serving was set.
        if (!m_stopping) serve(connection);
        m_serving = -1;
        ::close(connection);
    }
}

void EchoServer::serve(int connection) {
    std::string request;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0) return;
        request.append(chunk, static_cast<size_t>(got));
        // A client waits for each reply before it sends again, so a line end closes the request.
        if (request.back() != '\n') continue;
        if (!answer(connection, request)) return;
        request.clear();
    }
}

bool EchoServer::answer(int connection, const std::string& request) {
    if (request.size() <= static_cast<size_t>(kHeaderDigits)) return false;
    const size_t size = std::stoul(request.substr(0, kHeaderDigits));
    // The filler is kept between requests and grows only for a larger reply, so repeated sizes
    // cost no allocation.
    if (m_reply.size() < size) m_reply.assign(size, 'x');
    return SocketIo::sendAll(connection, m_reply.data(), size);
}

}  // namespace kov::bench
