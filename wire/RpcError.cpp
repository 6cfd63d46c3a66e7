// JSON form of the error object: {"code": int, "message": text}.
#include "RpcError.h"

#include <QJsonValue>

namespace kov::wire {

QJsonObject RpcError::toJson() const {
    return QJsonObject{{"code", static_cast<int>(m_code)}, {"message", m_message}};
}

std::optional<RpcError> RpcError::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue code = object.value("code");
    const QJsonValue message = object.value("message");
    if (!code.isDouble() || !message.isString()) return std::nullopt;
    return RpcError(static_cast<ErrorCode>(code.toInt()), message.toString());
}

}  // namespace kov::wire
