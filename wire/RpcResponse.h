// A JSON-RPC 2.0 response: the id it answers and either a result or an error.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

#include "RpcError.h"

namespace kov::wire {

class RpcResponse {
public:
    static RpcResponse success(const QJsonValue& id, const QJsonValue& result);
    static RpcResponse failure(const QJsonValue& id, const RpcError& error);
    // Null when the value is not a well-formed response.
    static std::optional<RpcResponse> fromJson(const QJsonValue& value);

    const QJsonValue& id() const { return m_id; }
    bool isError() const { return m_error.has_value(); }
    const QJsonValue& result() const { return m_result; }
    const std::optional<RpcError>& error() const { return m_error; }

    QJsonObject toJson() const;

private:
    RpcResponse(const QJsonValue& id, const QJsonValue& result, std::optional<RpcError> error)
        : m_id(id), m_result(result), m_error(std::move(error)) {}

    QJsonValue m_id;
    QJsonValue m_result;
    std::optional<RpcError> m_error;
};

}  // namespace kov::wire
