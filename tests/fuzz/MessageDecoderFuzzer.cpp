// The message decoder on any bytes: it never crashes, and what it accepts survives a round trip
// through the encoder unchanged.
#include <QByteArrayView>

#include "FuzzCheck.h"
#include "wire/MessageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kov::wire::MessageCodec;
    QString error;
    const std::optional<QJsonValue> value =
        MessageCodec::decode(QByteArrayView(data, qsizetype(size)), &error);
    kov::fuzz::require(value.has_value() == error.isEmpty(), "a failure without a reason");
    if (!value) return 0;
    const QByteArray line = MessageCodec::encode(*value);
    kov::fuzz::require(line.endsWith('\n') && line.count('\n') == 1, "encoded as one line");
    const std::optional<QJsonValue> again = MessageCodec::decode(line.chopped(1), nullptr);
    kov::fuzz::require(again == value, "round trip");
    return 0;
}
