// The escaping is written here rather than left to Qt's JSON writer: the texts come as the
// database's bytes, and a row's description must reach the answer without a QString.
#include "rpc/PacketWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <charconv>

#include "storage/Utf8Text.h"

namespace kov::appserver {

namespace {

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Bytes that go between the quotes as they are: printable ASCII but the quote and backslash.
bool plainAscii(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

void appendEscape(QByteArray& out, char32_t code) {
    switch (code) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    static const char kHex[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', '0', '0', kHex[(code >> 4) & 0xF], kHex[code & 0xF]};
    out.append(escape, sizeof escape);
}

}  // namespace

namespace {

const QByteArray kResultKey = QByteArrayLiteral("{\"packet\":");
// The size of this thread's last packet: the next one of the same client is usually as large,
// and a buffer of that size from the start is never copied as it grows.
thread_local qsizetype t_lastSize = 4096;

}  // namespace

PacketWriter::PacketWriter(const QList<wire::PacketField>& fields) {
    m_text.reserve(qMax<qsizetype>(4096, t_lastSize + 256));
    m_text += kResultKey;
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
    const QByteArray bytes = value.toUtf8();
    utf8(std::string_view(bytes.constData(), size_t(bytes.size())));
}

void PacketWriter::utf8(std::string_view bytes) {
    separate(m_firstValue);
    reserveMore(qsizetype(bytes.size()) + 2);
    m_text += '"';
    size_t plainFrom = 0;
    size_t i = 0;
    const auto flushPlain = [&] { m_text.append(bytes.data() + plainFrom, qsizetype(i - plainFrom)); };
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (plainAscii(byte)) {
            ++i;
            continue;
        }
        if (byte < 0x80) {
            flushPlain();
            appendEscape(m_text, byte);
            plainFrom = ++i;
            continue;
        }
        const int length = Utf8Text::sequenceLength(bytes.substr(i));
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
        if (length > 0 && !c1) {
            i += size_t(length);
            continue;
        }
        flushPlain();
        if (c1) {
            appendEscape(m_text, static_cast<unsigned char>(bytes[i + 1]));
            i += 2;
        } else {
            m_text += "\xEF\xBF\xBD";
            ++i;
        }
        plainFrom = i;
    }
    flushPlain();
    m_text += '"';
}

void PacketWriter::json(const QByteArray& value) {
    separate(m_firstValue);
    m_text += value;
}

void PacketWriter::integer(qint64 value) {
    separate(m_firstValue);
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    m_text.append(digits, written.ptr - digits);
}

void PacketWriter::number(double value) {
    separate(m_firstValue);
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    m_text.append(digits, written.ptr - digits);
}

QByteArray PacketWriter::finish() {
    m_text += "]}";
    t_lastSize = m_text.size();
    m_text.remove(0, kResultKey.size());
    return std::move(m_text);
}

QByteArray PacketWriter::finishResult(const QJsonObject& result) {
    Q_ASSERT(!result.isEmpty());
    const QByteArray members = QJsonDocument(result).toJson(QJsonDocument::Compact);
    m_text += "]},";
    m_text.append(members.constData() + 1, members.size() - 1);
    t_lastSize = m_text.size();
    return std::move(m_text);
}

}  // namespace kov::appserver
