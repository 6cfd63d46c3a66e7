// Exactly one of "result" and "error" is present, as JSON-RPC requires.
#include "RpcResponse.h"

namespace kov::wire {

RpcResponse RpcResponse::success(const QJsonValue& id, const QJsonValue& result) {
    return RpcResponse(id, result, std::nullopt);
}

RpcResponse RpcResponse::failure(const QJsonValue& id, const RpcError& error) {
    return RpcResponse(id, QJsonValue::Null, error);
}

std::optional<RpcResponse> RpcResponse::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    // A value that is not an object became an empty one above and fails here. The comparison
    // includes the type, so the number 2.0 does not match. The id must be present, but its type is
    // not checked.
    if (object.value("jsonrpc") != QJsonValue("2.0") || !object.contains("id")) return std::nullopt;
    const bool hasResult = object.contains("result");
    const bool hasError = object.contains("error");
    // Equal flags mean both members or neither. Presence is what counts, so "result": null is a
    // valid success.
    if (hasResult == hasError) return std::nullopt;
    if (hasResult) return success(object.value("id"), object.value("result"));
    std::optional<RpcError> error = RpcError::fromJson(object.value("error"));
    if (!error) return std::nullopt;
    return failure(object.value("id"), *error);
}

QJsonObject RpcResponse::toJson() const {
    QJsonObject object{{"jsonrpc", "2.0"}, {"id", m_id}};
    // The error alone decides which member is written; the null result that failure() stores never
    // reaches the output.
    if (m_error) {
        object.insert("error", m_error->toJson());
    } else {
        object.insert("result", m_result);
    }
    return object;
}

}  // namespace kov::wire
