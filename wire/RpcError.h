// A JSON-RPC error object: the codes this protocol uses and their Portuguese messages.
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace kov::wire {

enum class ErrorCode : int {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    UnknownModule = -32001,
    NoModuleOpen = -32002,
    AccessDenied = -32003,
    MessageTooLong = -32004,
    TooManyConnections = -32005,
    BatchAnswersTooLong = -32006,
};

class RpcError {
public:
    RpcError(ErrorCode code, QString message) : m_code(code), m_message(std::move(message)) {}

    ErrorCode code() const { return m_code; }
    const QString& message() const { return m_message; }

    QJsonObject toJson() const;
    // Accepts any integer code, so a client can report codes this side does not know.
    static std::optional<RpcError> fromJson(const QJsonValue& value);

private:
    ErrorCode m_code;
    QString m_message;
};

}  // namespace kov::wire
