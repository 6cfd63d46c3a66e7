// How a test client reaches the server: plain TCP, or TLS (with the certificates that the test's
// server was started with; the clients trust any, the names are checked elsewhere).
#pragma once

namespace kov::appserver::test {

enum class Transport { Tcp, Tls };

}  // namespace kov::appserver::test
