/*
 * Sends one line and reads until a line end arrives, keeping in m_buffer whatever came after it
 * for the next call.
 */
#include "RpcLineClient.h"

#include <sys/socket.h>

#include <stdexcept>

#include "SocketIo.h"

namespace kov::bench {

RpcLineClient::RpcLineClient(std::uint16_t port) : m_connection(port, "rpc client") {}

// The returned reference is to m_answer, which the next call overwrites.
const QByteArray& RpcLineClient::call(const QByteArray& line) {
    if (!SocketIo::sendAll(m_connection.socket(), line.constData(), size_t(line.size())))
        throw std::runtime_error("rpc client: the server closed the connection");
    qsizetype end;
    while ((end = m_buffer.indexOf('\n')) < 0) {
        char chunk[65536];
        const ssize_t got = ::recv(m_connection.socket(), chunk, sizeof chunk, 0);
        if (got <= 0) throw std::runtime_error("rpc client: the server closed the connection");
        m_buffer.append(chunk, got);
    }
    m_answer = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    return m_answer;
}

void RpcLineClient::callOk(const QByteArray& line, const char* failure) {
    // A plain text search: the status must be written without spaces, and it would match anywhere
    // in the line.
    if (!call(line).contains("\"ok\":true")) throw std::runtime_error(failure);
}

}  // namespace kov::bench
