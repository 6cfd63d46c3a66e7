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
    // Any JSON value is accepted, scalars included, so that "42" reads as a value (an invalid
    // request) rather than as a parse error. On failure, `error` gets a Portuguese description.
    static std::optional<QJsonValue> decode(QByteArrayView frame, QString* error);
    // Compact JSON followed by a line feed.
    static QByteArray encode(const QJsonValue& value);
};

}  // namespace kov::wire
