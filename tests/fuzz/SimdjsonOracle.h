// simdjson, a strict RFC 8259 parser, as the oracle the decoder's fuzzer compares itself with.
#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <optional>

namespace kov::fuzz {

struct OracleVerdict {
    enum class Kind {
        Accepted,
        Refused,
        // Refused for a number: also what simdjson says of integers beyond 64 bits, which the
        // protocol reads as doubles.
        NumberRefused,
        // Nesting near the limit of 1,024, which the two count differently: no verdict.
        TooDeep,
    };
    Kind kind;
    QJsonValue value;              // Kind::Accepted
    bool holdsZeroDouble = false;  // Kind::Accepted: a literal may have underflowed (1e-400)
};

OracleVerdict askSimdjson(QByteArrayView text);

}  // namespace kov::fuzz
