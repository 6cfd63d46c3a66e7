/*
 * Builds complete JSON-RPC failure lines for clients about to be disconnected. Both public
 * functions supply only a message to busyLine(), which fixes the error code and the null id, so a
 * client can tell the two cases apart by the text alone.
 */
#include "net/ServerBusy.h"

#include "wire/MessageCodec.h"
#include "wire/RpcError.h"
#include "wire/RpcResponse.h"

namespace kov::appserver::ServerBusy {

namespace {

QByteArray busyLine(const QString& message) {
    const wire::RpcError error(wire::ErrorCode::TooManyConnections, message);
    return wire::MessageCodec::encode(wire::RpcResponse::failure(QJsonValue::Null, error).toJson());
}

}  // namespace

QByteArray outOfMemoryLine() {
    return busyLine(
        QStringLiteral("Servidor ocupado: a memória para respostas pendentes se esgotou e esta "
                       "conexão será encerrada. Tente novamente mais tarde."));
}

QByteArray outOfDescriptorsLine() {
    return busyLine(
        QStringLiteral("Servidor ocupado: o limite de arquivos abertos do servidor foi atingido. "
                       "Tente novamente mais tarde."));
}

}  // namespace kov::appserver::ServerBusy
