#include "RpcLineClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "SocketIo.h"

namespace kov::bench {

RpcLineClient::RpcLineClient(std::uint16_t port)
    : m_socket(SocketIo::connectLoopback(port, "rpc client")) {}

RpcLineClient::~RpcLineClient() {
    ::close(m_socket);
}

const QByteArray& RpcLineClient::call(const QByteArray& line) {
    if (!SocketIo::sendAll(m_socket, line.constData(), size_t(line.size())))
        throw std::runtime_error("rpc client: the server closed the connection");
    qsizetype end;
    while ((end = m_buffer.indexOf('\n')) < 0) {
        char chunk[65536];
        const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
        if (got <= 0) throw std::runtime_error("rpc client: the server closed the connection");
        m_buffer.append(chunk, got);
    }
    m_answer = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    return m_answer;
}

}  // namespace kov::bench
