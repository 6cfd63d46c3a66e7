// A remote data module: a named set of methods that a connection can call.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <variant>

#include "wire/RpcError.h"

namespace kov::appserver {

// A result already written as compact JSON text (a packet of many rows, see PacketWriter).
struct EncodedResult {
    QByteArray json;
};

// A method's JSON-RPC result, as a value or as text, or the JSON-RPC error that answers the call
// instead.
using CallOutcome = std::variant<QJsonValue, EncodedResult, wire::RpcError>;

// One instance serves one connection, on that connection's thread. A call never throws:
// failures of the method itself travel in its result's status; unknown methods and bad
// parameters are errors.
class RemoteDataModule {
public:
    virtual ~RemoteDataModule() = default;
    virtual CallOutcome call(const QString& method, const QJsonArray& params) = 0;
};

}  // namespace kov::appserver
