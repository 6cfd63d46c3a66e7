// What this server offers beyond the base protocol, listed in Open's result ("features"), so
// that a client uses an optional part only with a server that has it.
#pragma once

#include <QJsonArray>

#include "base/TestHooks.h"
#include "wire/Protocol.h"

namespace kov::appserver {

inline QJsonArray serverFeatures() {
    if (TestHooks::featuresHidden()) return {};
    return QJsonArray{QLatin1String(wire::protocol::kIdempotencyFeature)};
}

}  // namespace kov::appserver
