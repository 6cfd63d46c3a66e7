// The request reader on whatever the decoder accepts: a valid request survives a round trip,
// and an invalid one always carries an error to answer with.
#include <QByteArrayView>

#include "FuzzCheck.h"
#include "wire/MessageCodec.h"
#include "wire/RpcRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kov::wire;
    const std::optional<QJsonValue> message =
        MessageCodec::decode(QByteArrayView(data, qsizetype(size)), nullptr);
    if (!message) return 0;
    const RpcRequest request = RpcRequest::fromJson(*message);
    if (request.error()) {
        kov::fuzz::require(!request.isNotification(), "an invalid request goes unanswered");
        return 0;
    }
    const RpcRequest again = RpcRequest::fromJson(request.toJson());
    kov::fuzz::require(!again.error() && again.method() == request.method() &&
                           again.params() == request.params() && again.id() == request.id() &&
                           again.isNotification() == request.isNotification(),
                       "round trip");
    return 0;
}
