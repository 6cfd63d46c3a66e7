/*
 * Plays the asking side of the echo exchange: roundTrip() has prepareRequest() build the request
 * and size the reply buffer when the sizes change, then sends the one and blocks until the other
 * is full.
 */
#include "EchoClient.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "EchoServer.h"
#include "SocketIo.h"

namespace kov::bench {

EchoClient::EchoClient(std::uint16_t port) : m_connection(port, "echo client") {}

void EchoClient::prepareRequest(std::size_t requestBytes, std::size_t replyBytes) {
    const std::size_t size = std::max<std::size_t>(requestBytes, EchoServer::kHeaderDigits + 1);
    m_request.assign(size, 'x');
    char header[EchoServer::kHeaderDigits + 1];
    // Zero-padded to the nine digits that the server reads: a replyBytes of 512 becomes 000000512.
    std::snprintf(header, sizeof header, "%0*zu", EchoServer::kHeaderDigits, replyBytes);
    m_request.replace(0, EchoServer::kHeaderDigits, header);
    m_request.back() = '\n';
    m_reply.resize(replyBytes);
}

void EchoClient::roundTrip(std::size_t requestBytes, std::size_t replyBytes) {
    if (m_request.size() != requestBytes || m_reply.size() != replyBytes)
        prepareRequest(requestBytes, replyBytes);
    if (!SocketIo::sendAll(m_connection.socket(), m_request.data(), m_request.size()) ||
        !SocketIo::receiveAll(m_connection.socket(), m_reply.data(), m_reply.size()))
        throw std::runtime_error("echo client: the connection failed");
}

}  // namespace kov::bench
