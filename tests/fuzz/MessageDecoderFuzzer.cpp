// The message decoder on any bytes: it never crashes, it takes every text as simdjson (a strict
// RFC 8259 parser) does, with the same value, and what it accepts survives a round trip through
// the encoder unchanged.
#include <QByteArrayView>

#include "FuzzCheck.h"
#include "QtKeyOrder.h"
#include "SimdjsonOracle.h"
#include "wire/MessageCodec.h"

namespace {

using kov::fuzz::OracleVerdict;
using kov::fuzz::require;

// Whether the text may hold an integer beyond 64 bits (nineteen digits or more in a row), which
// simdjson refuses and the protocol reads as a double. Read from the text, since a duplicate key
// can drop the number from the value.
bool mayHoldHugeInteger(QByteArrayView text) {
    qsizetype run = 0;
    for (char c : text) {
        run = (c >= '0' && c <= '9') ? run + 1 : 0;
        if (run >= 19) return true;
    }
    return false;
}

// The two agree but where the protocol's rules differ from simdjson's by design: integers
// beyond 64 bits (read here), literals that underflow to zero (refused here), nesting at the limit.
void compareWithSimdjson(QByteArrayView text, const std::optional<QJsonValue>& value) {
    if (value && kov::fuzz::mayHoldKeysOutOfOrder(*value)) return;
    const OracleVerdict oracle = kov::fuzz::askSimdjson(text);
    switch (oracle.kind) {
        case OracleVerdict::Kind::TooDeep:
            return;
        case OracleVerdict::Kind::NumberRefused:
            require(!value || mayHoldHugeInteger(text), "accepted a number simdjson refuses");
            return;
        case OracleVerdict::Kind::Refused:
            require(!value, "accepted what simdjson refuses");
            return;
        case OracleVerdict::Kind::Accepted:
            require(value || oracle.holdsZeroDouble, "refused what simdjson accepts");
            require(!value || *value == oracle.value, "a value other than simdjson's");
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kov::wire::MessageCodec;
    QString error;
    const std::optional<QJsonValue> value =
        MessageCodec::decode(QByteArrayView(data, qsizetype(size)), &error);
    kov::fuzz::require(value.has_value() == error.isEmpty(), "a failure without a reason");
    compareWithSimdjson(QByteArrayView(data, qsizetype(size)), value);
    if (!value || kov::fuzz::mayHoldKeysOutOfOrder(*value)) return 0;
    const QByteArray line = MessageCodec::encode(*value);
    kov::fuzz::require(line.endsWith('\n') && line.count('\n') == 1, "encoded as one line");
    const std::optional<QJsonValue> again = MessageCodec::decode(line.chopped(1), nullptr);
    kov::fuzz::require(again == value, "round trip");
    return 0;
}
