// The escaping is written here rather than left to Qt's JSON writer: the texts come as the
// database's bytes, and a row's description must reach the answer without a QString.
#include "rpc/PacketWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <charconv>
#include <cstring>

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

// Writes the escape of `code` at `out`; gives the end of what it wrote (at most 6 bytes).
char* writeEscape(char* out, char32_t code) {
    const auto pair = [&](char second) {
        out[0] = '\\';
        out[1] = second;
        return out + 2;
    };
    switch (code) {
        case '"':
            return pair('"');
        case '\\':
            return pair('\\');
        case '\n':
            return pair('n');
        case '\r':
            return pair('r');
        case '\t':
            return pair('t');
        default:
            break;
    }
    static const char kHex[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', '0', '0', kHex[(code >> 4) & 0xF], kHex[code & 0xF]};
    std::memcpy(out, escape, sizeof escape);
    return out + sizeof escape;
}

// The most one input byte becomes: a control's \u00XX.
constexpr qsizetype kMostBytesPerByte = 6;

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

// Written straight into the packet's buffer, in room made once for the worst case: one call
// per value instead of one per byte.
void PacketWriter::utf8(std::string_view bytes) {
    reserveMore(qsizetype(bytes.size()) * kMostBytesPerByte + 3);
    char* out = m_text.data() + m_text.size();
    if (!m_firstValue) *out++ = ',';
    m_firstValue = false;
    *out++ = '"';
    size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (plainAscii(byte)) {
            *out++ = char(byte);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            out = writeEscape(out, byte);
            ++i;
            continue;
        }
        const int length = Utf8Text::sequenceLength(bytes.substr(i));
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
        if (length > 0 && !c1) {
            std::memcpy(out, bytes.data() + i, size_t(length));
            out += length;
            i += size_t(length);
        } else if (c1) {
            out = writeEscape(out, static_cast<unsigned char>(bytes[i + 1]));
            i += 2;
        } else {
            std::memcpy(out, "\xEF\xBF\xBD", 3);
            out += 3;
            ++i;
        }
    }
    *out++ = '"';
    m_text.resize(out - m_text.constData());
}

void PacketWriter::json(const QByteArray& value) {
    separate(m_firstValue);
    m_text += value;
}

void PacketWriter::integer(qint64 value) {
    constexpr qsizetype kMostDigits = 20;  // with the sign
    reserveMore(kMostDigits + 1);
    char* out = m_text.data() + m_text.size();
    if (!m_firstValue) *out++ = ',';
    m_firstValue = false;
    out = std::to_chars(out, out + kMostDigits, value).ptr;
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
