// Turns one frame into a JSON value and a JSON value into one line.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace kov::wire {

class MessageCodec {
public:
    // The frame must be exactly one JSON text of RFC 8259, in UTF-8, with no byte order mark,
    // surrounding whitespace allowed. Any value is accepted, scalars included, so that "42" reads
    // as a value (an invalid request) rather than as a parse error. On top of the grammar:
    // - an escaped surrogate must be half of an escaped pair: a lone one is an error, as is
    //   invalid UTF-8 anywhere; non-characters (U+FFFE, U+FFFF, ...) are valid and kept;
    // - an integer within the signed 64-bit range is read exactly (toInteger()), any other
    //   number as the nearest double; a number beyond the double range, or one that is not zero
    //   but would round to zero (1e-400), is an error;
    // - nesting deeper than Qt's limit (1,024 levels) is an error.
    // On failure, `error` gets a Portuguese description with the byte offset.
    static std::optional<QJsonValue> decode(QByteArrayView frame, QString* error);
    // Compact JSON followed by a line feed.
    static QByteArray encode(const QJsonValue& value);
};

}  // namespace kov::wire
