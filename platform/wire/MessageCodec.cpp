// QJsonDocument reads only objects and arrays; scalars are read inside a one-element array.
#include "MessageCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kov::wire {

namespace {

bool isContainer(QByteArrayView frame) {
    return !frame.isEmpty() && (frame.front() == '{' || frame.front() == '[');
}

}  // namespace

std::optional<QJsonValue> MessageCodec::decode(QByteArrayView frame, QString* error) {
    const bool wrap = !isContainer(frame);
    const QByteArray text = wrap ? "[" + frame.toByteArray() + "]" : frame.toByteArray();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error) {
            const qsizetype offset = qMax<qsizetype>(0, parseError.offset - (wrap ? 1 : 0));
            *error = QStringLiteral("Mensagem JSON inválida (erro na posição %1).").arg(offset);
        }
        return std::nullopt;
    }
    if (!wrap) return document.isObject() ? QJsonValue(document.object()) : document.array();
    const QJsonArray holder = document.array();
    if (holder.size() != 1) {
        if (error)
            *error = QStringLiteral("Mensagem JSON inválida: mais de um valor na mesma mensagem.");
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
        line = line.mid(1, line.size() - 2);
    }
    line.append('\n');
    return line;
}

}  // namespace kov::wire
