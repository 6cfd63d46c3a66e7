// Which of the server's ports a connection came in on.
#pragma once

#include <QString>

namespace kov::appserver {

enum class ConnectionPort { Rpc, Http };

// The port's label in logs and metrics: "rpc" or "http".
inline QString portName(ConnectionPort port) {
    return port == ConnectionPort::Http ? QStringLiteral("http") : QStringLiteral("rpc");
}

}  // namespace kov::appserver
