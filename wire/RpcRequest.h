// A JSON-RPC 2.0 request as read from the wire, or the reason it is not one.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "RpcError.h"

namespace kov::wire {

class RpcRequest {
public:
    // A call with an id; the server answers it.
    static RpcRequest call(const QJsonValue& id, const QString& method, const QJsonArray& params);
    // A call without id (a notification); the server answers nothing.
    static RpcRequest notification(const QString& method, const QJsonArray& params);

    // Never fails: a value that is not a valid request gives a request whose error() is set and
    // whose id() is the message's id when it could be read, else null (as JSON-RPC asks).
    // Parameters must be positional; named parameters are an InvalidParams error.
    static RpcRequest fromJson(const QJsonValue& message);

    const std::optional<RpcError>& error() const { return m_error; }
    // Only a valid request can be a notification; an invalid one is always answered.
    bool isNotification() const { return !m_error && !m_hasId; }
    const QJsonValue& id() const { return m_id; }
    const QString& method() const { return m_method; }
    const QJsonArray& params() const { return m_params; }

    QJsonObject toJson() const;

private:
    RpcRequest() = default;
    static RpcRequest invalid(const QJsonValue& id, ErrorCode code, const QString& message);

    std::optional<RpcError> m_error;
    bool m_hasId = false;
    QJsonValue m_id = QJsonValue::Null;
    QString m_method;
    QJsonArray m_params;
};

}  // namespace kov::wire
