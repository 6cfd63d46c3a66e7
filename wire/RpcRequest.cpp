// Validation of the request object, in the order JSON-RPC 2.0 describes its members.
#include "RpcRequest.h"

namespace kov::wire {

// Keys as Latin-1 views: a key given as a C string is converted to a QString on every lookup.
using namespace Qt::StringLiterals;

namespace {

// A fractional number such as 1.5 passes, while a boolean, array or object fails. A missing key
// reads as undefined and fails too, so the caller must first test that the key exists.
bool isValidId(const QJsonValue& id) {
    return id.isString() || id.isDouble() || id.isNull();
}

}  // namespace

RpcRequest RpcRequest::call(const QJsonValue& id, const QString& method, const QJsonArray& params) {
    RpcRequest request = notification(method, params);
    request.m_hasId = true;
    request.m_id = id;
    return request;
}

RpcRequest RpcRequest::notification(const QString& method, const QJsonArray& params) {
    RpcRequest request;
    request.m_method = method;
    request.m_params = params;
    return request;
}

// Marks the id as present even when the message had none, so toJson() writes it out. Method and
// params stay empty.
RpcRequest RpcRequest::invalid(const QJsonValue& id, ErrorCode code, const QString& message) {
    RpcRequest request;
    request.m_error = RpcError(code, message);
    request.m_hasId = true;
    request.m_id = id;
    return request;
}

RpcRequest RpcRequest::fromJson(const QJsonValue& message) {
    if (!message.isObject()) {
        return invalid(
            QJsonValue::Null, ErrorCode::InvalidRequest,
            QStringLiteral("A mensagem não é uma requisição JSON-RPC: esperado um objeto."));
    }
    const QJsonObject object = message.toObject();
    const bool hasId = object.contains("id"_L1);
    const QJsonValue rawId = object.value("id"_L1);
    // The id is checked before the other members so that their errors can carry it; a bad id is
    // answered with null instead.
    if (hasId && !isValidId(rawId)) {
        return invalid(QJsonValue::Null, ErrorCode::InvalidRequest,
                       QStringLiteral("O campo \"id\" deve ser texto, número ou nulo."));
    }
    // A missing id reads as undefined, and null replaces it so that id() holds a real JSON value.
    const QJsonValue id = hasId ? rawId : QJsonValue(QJsonValue::Null);
    const QJsonValue version = object.value("jsonrpc"_L1);
    if (!version.isString() || version.toString() != "2.0"_L1) {
        return invalid(id, ErrorCode::InvalidRequest,
                       QStringLiteral("O campo \"jsonrpc\" deve ser \"2.0\"."));
    }
    const QJsonValue method = object.value("method"_L1);
    if (!method.isString() || method.toString().isEmpty()) {
        return invalid(id, ErrorCode::InvalidRequest,
                       QStringLiteral("O campo \"method\" deve ser um texto não vazio."));
    }
    const QJsonValue params = object.value("params"_L1);
    // Must come before the general type check, which would report an object as InvalidRequest
    // (-32600) instead of InvalidParams (-32602).
    if (params.isObject()) {
        return invalid(
            id, ErrorCode::InvalidParams,
            QStringLiteral("Parâmetros nomeados não são aceitos: envie uma lista posicional."));
    }
    // Params may be left out, and toArray() below then gives an empty list. An explicit null is
    // neither undefined nor an array, so it is rejected.
    if (!params.isUndefined() && !params.isArray()) {
        return invalid(id, ErrorCode::InvalidRequest,
                       QStringLiteral("O campo \"params\" deve ser uma lista."));
    }
    RpcRequest request = notification(method.toString(), params.toArray());
    // The flag keeps apart two messages whose id() is null: {"id": null} is a call to be answered,
    // and one without the key is a notification.
    request.m_hasId = hasId;
    request.m_id = id;
    return request;
}

QJsonObject RpcRequest::toJson() const {
    QJsonObject object{{"jsonrpc", "2.0"}, {"method", m_method}, {"params", m_params}};
    if (m_hasId) object.insert("id", m_id);
    return object;
}

}  // namespace kov::wire
