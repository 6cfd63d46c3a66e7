// What every connection of a server shares on the transport's side. Built once before the first
// connection and never changed afterwards, so I/O threads read it without locking.
#pragma once

#include <memory>

#include "net/ConnectionLimits.h"

namespace kov::appserver {

class TlsSettings;

struct TransportSettings {
    ConnectionLimits limits;
    std::shared_ptr<const TlsSettings> tls;  // null: plain TCP
    // A connection that has not shown the token within limits.tokenTimeoutSeconds is closed.
    bool tokenRequired = false;
};

}  // namespace kov::appserver
