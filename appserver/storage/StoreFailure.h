// Why a storage operation did not complete; the message is the Portuguese text for the user.
#pragma once

#include <QString>
#include <variant>

namespace kov::appserver {

struct StoreFailure {
    QString message;
};

// A value, or the failure that kept it from being produced.
template <class T>
using StoreResult = std::variant<T, StoreFailure>;

}  // namespace kov::appserver
