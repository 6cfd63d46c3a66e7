// What every connection of a server shares. Built once before the first connection and never
// changed afterwards, so connection threads read it without locking.
#pragma once

#include <memory>
#include <optional>

#include "rpc/AccessToken.h"
#include "storage/DatabaseUri.h"
#include "rpc/ModuleRegistry.h"

namespace kov::appserver {

class TlsSettings;

struct ServerContext {
    DatabaseUri database;
    ModuleRegistry modules;
    std::optional<AccessToken> token;  // null: no token required
    qsizetype maxMessageBytes;
    std::shared_ptr<const TlsSettings> tls;  // null: plain TCP
};

}  // namespace kov::appserver
