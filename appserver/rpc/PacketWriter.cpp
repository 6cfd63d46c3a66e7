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

// True when none of the eight bytes of `word` needs more than a copy (see plainAscii): no
// control, no byte over 0x7E, no quote, no backslash. The usual description is plain ASCII, and
// eight bytes at a time halve the cost of writing it.
[[gnu::always_inline]] inline bool plainAsciiWord(quint64 word) {
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kHighs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](quint64 v) { return (v - kOnes) & ~v & kHighs; };
    const quint64 below0x20 = (word - 0x20 * kOnes) & ~word & kHighs;
    const quint64 special = hasZeroByte(word ^ (0x7F * kOnes)) |
                            hasZeroByte(word ^ (quint64('"') * kOnes)) |
                            hasZeroByte(word ^ (quint64('\\') * kOnes));
    return !(below0x20 | (word & kHighs) | special);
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
    m_text.resize(qMax<qsizetype>(4096, t_lastSize + 256));
    m_cursor = m_text.data();
    m_end = m_cursor + m_text.size();
    append(kResultKey);
    append("{\"fields\":", 10);
    append(compact(wire::PacketField::listToJson(fields)));
    append(",\"rows\":[", 9);
}

char* PacketWriter::room(qsizetype bytes) {
    if (m_end - m_cursor >= bytes) return m_cursor;
    const qsizetype used = m_cursor - m_text.constData();
    m_text.resize(qMax(2 * m_text.size(), used + bytes));
    m_cursor = m_text.data() + used;
    m_end = m_text.data() + m_text.size();
    return m_cursor;
}

void PacketWriter::append(const char* bytes, qsizetype size) {
    std::memcpy(room(size), bytes, size_t(size));
    m_cursor += size;
}

void PacketWriter::beginRow() {
    char* out = separate(room(2), m_firstRow);
    *out++ = '[';
    m_cursor = out;
    m_firstValue = true;
}

void PacketWriter::endRow() {
    *room(1) = ']';
    ++m_cursor;
}

void PacketWriter::text(const QString& value) {
    const QByteArray bytes = value.toUtf8();
    utf8(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Written in room made once for the worst case: one check per value instead of one per byte.
void PacketWriter::utf8(std::string_view bytes) {
    char* out = separate(room(qsizetype(bytes.size()) * kMostBytesPerByte + 3), m_firstValue);
    m_cursor = writeString(out, bytes);
}

void PacketWriter::dayRow(const QByteArray& codeJson, int oleDay, std::string_view description) {
    constexpr qsizetype kMostDigits = 11;  // an int with its sign
    char* out = separate(
        room(codeJson.size() + kMostDigits + qsizetype(description.size()) * kMostBytesPerByte + 8),
        m_firstRow);
    *out++ = '[';
    std::memcpy(out, codeJson.constData(), size_t(codeJson.size()));
    out += codeJson.size();
    *out++ = ',';
    out = std::to_chars(out, out + kMostDigits, oleDay).ptr;
    *out++ = ',';
    out = writeString(out, description);
    *out++ = ']';
    m_cursor = out;
}

char* PacketWriter::writeString(char* out, std::string_view bytes) {
    *out++ = '"';
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t left = bytes.size() - i;
        if (left >= sizeof(quint64)) {
            quint64 word;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if (plainAsciiWord(word)) {
                std::memcpy(out, &word, sizeof word);
                out += sizeof word;
                i += sizeof word;
                continue;
            }
        } else if (bytes.size() >= sizeof(quint64)) {
            // The last eight bytes, read again from before `i`, tell whether the short rest is
            // plain too.
            quint64 last;
            std::memcpy(&last, bytes.data() + bytes.size() - sizeof last, sizeof last);
            if (plainAsciiWord(last)) {
                std::memcpy(out, bytes.data() + i, left);
                out += left;
                break;
            }
        }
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
        const bool c1 =
            length == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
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
    return out;
}

void PacketWriter::json(const QByteArray& value) {
    char* out = separate(room(value.size() + 1), m_firstValue);
    std::memcpy(out, value.constData(), size_t(value.size()));
    m_cursor = out + value.size();
}

void PacketWriter::integer(qint64 value) {
    constexpr qsizetype kMostDigits = 20;  // with the sign
    char* out = separate(room(kMostDigits + 1), m_firstValue);
    m_cursor = std::to_chars(out, out + kMostDigits, value).ptr;
}

void PacketWriter::number(double value) {
    constexpr qsizetype kMostChars = 32;
    char* out = separate(room(kMostChars + 1), m_firstValue);
    m_cursor = std::to_chars(out, out + kMostChars, value).ptr;
}

QByteArray PacketWriter::takeText() {
    m_text.resize(m_cursor - m_text.constData());
    t_lastSize = m_text.size();
    m_cursor = m_end = nullptr;
    return std::move(m_text);
}

QByteArray PacketWriter::finish() {
    append("]}", 2);
    QByteArray text = takeText();
    text.remove(0, kResultKey.size());
    return text;
}

QByteArray PacketWriter::finishResult(const QJsonObject& result) {
    Q_ASSERT(!result.isEmpty());
    const QByteArray members = QJsonDocument(result).toJson(QJsonDocument::Compact);
    append("]},", 3);
    append(members.constData() + 1, members.size() - 1);
    return takeText();
}

}  // namespace kov::appserver
