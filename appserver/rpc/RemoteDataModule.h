// A remote data module: a named set of methods that a connection can call.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <variant>

#include "wire/RpcError.h"

namespace kov::appserver {

// A result already written as compact JSON text (a packet of many rows, see PacketWriter). A
// writer of a long result leaves room before it and after it, where the answer's envelope is
// written in place: a result of a hundred kilobytes is then never copied into its answer.
struct EncodedResult {
    // Room for the envelope before the result: {"jsonrpc":"2.0","id":ID,"result": with an id of
    // up to 64 bytes of JSON; a longer id gets its answer copied.
    static constexpr qsizetype kEnvelopeRoom = 96;
    // Room after it: the envelope's closing brace and the line end.
    static constexpr qsizetype kEnvelopeTail = 2;

    QByteArray text;
    // The bytes of `text` before the result: room, not part of it.
    qsizetype headroom = 0;

    QByteArrayView json() const { return QByteArrayView(text).sliced(headroom); }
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
