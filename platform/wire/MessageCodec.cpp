// QJsonDocument reads only objects and arrays; scalars are read inside a one-element array.
// Qt's parser is lenient in a few places, which StrictJsonCheck closes before it runs.
#include "MessageCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "StrictJsonCheck.h"

namespace kov::wire {

namespace {

// Converts frames to JSON values and back, bridging the gap between what may stand in a message
// and what QJsonDocument takes at the top level. Decoding runs the strict check first, parses only
// what passes it, and wraps or unwraps a frame that starts with neither bracket; encoding strips
// the same wrapping again. No state is kept between calls, and a failed decode gives nullopt plus,
// if the caller wants it, a message.
bool isContainer(QByteArrayView frame) {
    return !frame.isEmpty() && (frame.front() == '{' || frame.front() == '[');
}

QString invalidAt(qsizetype offset) {
    return QStringLiteral("Mensagem JSON inválida (erro na posição %1).").arg(offset);
}

}  // namespace

std::optional<QJsonValue> MessageCodec::decode(QByteArrayView frame, QString* error) {
    if (const std::optional<qsizetype> offset = StrictJsonCheck::firstViolation(frame)) {
        if (error) *error = invalidAt(*offset);
        return std::nullopt;
    }
    const bool wrap = !isContainer(frame);
    const QByteArray text = wrap ? "[" + frame.toByteArray() + "]" : frame.toByteArray();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The added bracket shifts offsets by one: an error at 5 in the wrapped text is at 4 in
        // the frame. The lower bound keeps an error at 0 from being reported as -1.
        if (error) *error = invalidAt(qMax<qsizetype>(0, parseError.offset - (wrap ? 1 : 0)));
        return std::nullopt;
    }
    if (!wrap) return document.isObject() ? QJsonValue(document.object()) : document.array();
    const QJsonArray holder = document.array();
    // Wrapping turns an empty text into [] and 1,2 into [1,2], both valid arrays, so only the
    // count tells one value from none or several.
    if (holder.size() != 1) {
        if (error) {
            *error = holder.isEmpty()
                         ? QStringLiteral("Mensagem JSON inválida: nenhum valor na mensagem.")
                         : QStringLiteral(
                               "Mensagem JSON inválida: mais de um valor na mesma mensagem.");
        }
        return std::nullopt;
    }
    return holder.first();
}

QByteArray MessageCodec::encode(const QJsonValue& value) {
    QByteArray line;
    if (value.isObject()) {
        line = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else if (value.isArray()) {
        line = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else {
        line = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Strips the brackets again: 42 is written as [42] and becomes 42.
        line = line.mid(1, line.size() - 2);
    }
    // Compact output has no raw line feed, as those inside strings are escaped, so this one alone
    // ends the message.
    line.append('\n');
    return line;
}

}  // namespace kov::wire
