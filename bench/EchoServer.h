// The bare loopback limit: a server thread that answers each request line with as many bytes as
// the request asks for, over plain blocking sockets with TCP_NODELAY. No parsing, no encoding, no
// event loop: what is left is the kernel's cost of moving those bytes there and back.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace kov::bench {

// Wire format of a request: the reply size as kHeaderDigits decimal digits, any filler, then '\n'.
// The reply is that many filler bytes; the client knows how many to wait for. Connections are
// served one at a time, requests in order.
class EchoServer {
public:
    static constexpr int kHeaderDigits = 9;

    // Listens on 127.0.0.1 at a free port; throws std::runtime_error when it cannot.
    EchoServer();
    // Stops accepting, cuts the connection being served, and joins the thread.
    ~EchoServer();
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    void run();
    void serve(int connection);
    // Sends the reply that the complete request in `request` asks for; false when the peer left.
    bool answer(int connection, const std::string& request);

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<int> m_serving{-1};
    std::atomic<bool> m_stopping{false};
    std::string m_reply;
    std::thread m_thread;
};

}  // namespace kov::bench
