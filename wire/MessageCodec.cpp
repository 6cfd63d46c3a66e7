// QJsonDocument reads only objects and arrays; scalars are read inside a one-element array.
// Qt's parser is lenient in a few places, which StrictJsonCheck closes before it runs.
#include "MessageCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "StrictJsonCheck.h"

namespace kov::wire {

namespace {

// Whether the first byte after any whitespace opens an object or an array.
bool isContainer(QByteArrayView frame) {
    const QByteArrayView text = frame.trimmed();
    return !text.isEmpty() && (text.front() == '{' || text.front() == '[');
}

// Qt's reader drops a raw U+FEFF that starts a string (a key too), taking it for a byte order
// mark; the escaped form is kept. Outside strings the escape is as much an error as the raw bytes.
void escapeZeroWidthNoBreakSpaces(QByteArray& text) {
    static constexpr char kRaw[] = "\xef\xbb\xbf";
    // Its first byte is rare in any text, so a byte search (memchr) finds the candidates fast;
    // Qt's substring search would cost a sixth of the parse.
    for (qsizetype at = text.indexOf(kRaw[0]); at >= 0; at = text.indexOf(kRaw[0], at + 1)) {
        if (QByteArrayView(text).sliced(at).startsWith(kRaw)) {
            text.replace(kRaw, "\\ufeff");
            return;
        }
    }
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
    QByteArray text = wrap ? "[" + frame.toByteArray() + "]" : frame.toByteArray();
    escapeZeroWidthNoBreakSpaces(text);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error) *error = invalidAt(qMax<qsizetype>(0, parseError.offset - (wrap ? 1 : 0)));
        return std::nullopt;
    }
    if (!wrap) return document.isObject() ? QJsonValue(document.object()) : document.array();
    const QJsonArray holder = document.array();
    if (holder.size() != 1) {
        if (error) {
            *error =
                holder.isEmpty()
                    ? QStringLiteral("Mensagem JSON inválida: nenhum valor na mensagem.")
                    : QStringLiteral("Mensagem JSON inválida: mais de um valor na mesma mensagem.");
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
        line = line.mid(1, line.size() - 2);
    }
    line.append('\n');
    return line;
}

}  // namespace kov::wire
