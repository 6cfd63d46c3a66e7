// What every session of a server shares. Built once before the first connection and never
// changed afterwards, so I/O threads read it without locking.
#pragma once

#include <optional>

#include "net/ConnectionLimits.h"
#include "rpc/AccessToken.h"
#include "rpc/ModuleRegistry.h"
#include "storage/DatabaseUri.h"

namespace kov::appserver {

struct ServerContext {
    DatabaseUri database;
    ModuleRegistry modules;
    std::optional<AccessToken> token;  // null: no token required
    ConnectionLimits limits;           // the batch bounds are the sessions' to keep
};

}  // namespace kov::appserver
