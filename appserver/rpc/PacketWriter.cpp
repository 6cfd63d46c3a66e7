// Only text that needs no escape is encoded here; anything else is left to Qt's JSON writer, so
// the escaping rules live in one place.
#include "rpc/PacketWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <charconv>

namespace kov::appserver {

namespace {

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// True when the text can be written as it is between quotes: no quote, backslash or control
// character, and no surrogate (a lone one would need Qt's judgement).
bool needsNoEscape(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'"' || u == u'\\' || QChar::isSurrogate(u)) return false;
    }
    return true;
}

}  // namespace

PacketWriter::PacketWriter(const QList<wire::PacketField>& fields)
    : m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless) {
    m_text.reserve(4096);
    m_text += "{\"fields\":";
    m_text += compact(wire::PacketField::listToJson(fields));
    m_text += ",\"rows\":[";
}

void PacketWriter::separate(bool& first) {
    if (!first) m_text += ',';
    first = false;
}

void PacketWriter::reserveMore(qsizetype bytes) {
    if (m_text.capacity() - m_text.size() >= bytes) return;
    m_text.reserve(qMax(2 * m_text.capacity(), m_text.size() + bytes));
}

void PacketWriter::beginRow() {
    separate(m_firstRow);
    m_text += '[';
    m_firstValue = true;
}

void PacketWriter::endRow() {
    m_text += ']';
}

void PacketWriter::text(const QString& value) {
    separate(m_firstValue);
    if (!needsNoEscape(value)) {
        // ["..."] written by Qt, without its brackets.
        const QByteArray quoted = compact(QJsonArray{value});
        m_text.append(quoted.constData() + 1, quoted.size() - 2);
        return;
    }
    const qsizetype start = m_text.size();
    const qsizetype room = m_utf8.requiredSpace(value.size()) + 2;
    reserveMore(room);
    m_text.resize(start + room);
    char* out = m_text.data() + start;
    *out++ = '"';
    out = m_utf8.appendToBuffer(out, value);
    *out++ = '"';
    m_text.resize(out - m_text.constData());
}

void PacketWriter::number(double value) {
    separate(m_firstValue);
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    m_text.append(digits, written.ptr - digits);
}

QByteArray PacketWriter::finish() {
    m_text += "]}";
    return std::move(m_text);
}

QByteArray PacketWriter::resultWithPacket(const QJsonObject& result, const QByteArray& packet) {
    Q_ASSERT(!result.isEmpty());
    const QByteArray members = QJsonDocument(result).toJson(QJsonDocument::Compact);
    static const QByteArray kKey = QByteArrayLiteral("{\"packet\":");
    // Written once into a buffer of its final size, with room for the answer's envelope, since
    // the packet is most of the answer.
    QByteArray text;
    text.reserve(kKey.size() + packet.size() + members.size() + 64);
    text += kKey;
    text += packet;
    text += ',';
    text.append(members.constData() + 1, members.size() - 1);
    return text;
}

}  // namespace kov::appserver
