/*
 * Sends one request line at a time over a blocking socket and reads until the line end of the
 * answer arrives. The answer is a view into the receive buffer, which stays put until the next
 * call moves the bytes after it to the front.
 */
#include "RpcLineClient.h"

#include <sys/socket.h>

#include <cstring>
#include <stdexcept>

#include "SocketIo.h"

namespace kov::bench {

namespace {

constexpr qsizetype kReceiveBytes = 64 * 1024;

}  // namespace

RpcLineClient::RpcLineClient(std::uint16_t port) : m_connection(port, "rpc client") {
    m_buffer.resize(4 * kReceiveBytes);
}

QByteArrayView RpcLineClient::call(const QByteArray& line) {
    if (!SocketIo::sendAll(m_connection.socket(), line.constData(), size_t(line.size())))
        throw std::runtime_error("rpc client: the server closed the connection");
    // What came after the last answer starts the next one.
    m_received -= m_lineBytes;
    // The two ranges can overlap: with 300 bytes received and an answer of 100, the last 200 move
    // from offset 100 to 0.
    std::memmove(m_buffer.data(), m_buffer.constData() + m_lineBytes, size_t(m_received));
    qsizetype scanned = 0;
    for (;;) {
        const void* end =
            std::memchr(m_buffer.constData() + scanned, '\n', size_t(m_received - scanned));
        if (end) {
            const qsizetype size = static_cast<const char*>(end) - m_buffer.constData();
            m_lineBytes = size + 1;
            return QByteArrayView(m_buffer.constData(), size);
        }
        scanned = m_received;
        // The buffer starts at 256 KiB and doubles once more than 192 KiB are filled, so recv has
        // room for at least kReceiveBytes.
        if (m_buffer.size() - m_received < kReceiveBytes) m_buffer.resize(2 * m_buffer.size());
        const ssize_t got = ::recv(m_connection.socket(), m_buffer.data() + m_received,
                                   size_t(m_buffer.size() - m_received), 0);
        if (got <= 0) throw std::runtime_error("rpc client: the server closed the connection");
        m_received += got;
    }
}

// Every answer of the server ends with its status, so the search starts from the end.
void RpcLineClient::callOk(const QByteArray& line, const char* failure) {
    if (call(line).lastIndexOf(QByteArrayView("\"ok\":true")) < 0)
        throw std::runtime_error(failure);
}

}  // namespace kov::bench
