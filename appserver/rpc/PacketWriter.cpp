// The escaping is written here rather than left to Qt's JSON writer: the texts come as the
// database's bytes, and a row's description must reach the answer without a QString.
#include "rpc/PacketWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <bit>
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

constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighs = 0x8080808080808080ULL;
// What fills the bytes of a word past the end of a text: plain, so that only the text's own bytes
// can be marked.
constexpr quint64 kPlainFill = quint64('a') * kOnes;

// The high bit of each byte of `word` that may need more than a copy (see plainAscii): a control,
// a byte over 0x7E, a quote, a backslash. The byte at the lowest address that is marked does need
// it, and none before it is marked (the borrows of the subtractions only run towards higher
// addresses); a byte after it may be marked without needing it. The usual description is plain
// ASCII with a few accented letters, and eight bytes at a time make its plain runs cost a copy.
[[gnu::always_inline]] inline quint64 bytesNeedingMore(quint64 word) {
    const auto zeroBytes = [](quint64 v) { return (v - kOnes) & ~v & kHighs; };
    const quint64 below0x20 = (word - 0x20 * kOnes) & ~word & kHighs;
    const quint64 special = zeroBytes(word ^ (0x7F * kOnes)) |
                            zeroBytes(word ^ (quint64('"') * kOnes)) |
                            zeroBytes(word ^ (quint64('\\') * kOnes));
    return below0x20 | (word & kHighs) | special;
}

// How many bytes of `word`, from its first in memory, surely need no more than a copy, given its
// bytesNeedingMore() `marks` (not zero). On a big-endian machine the first marked byte in memory
// is not exact, and the bytes are taken one at a time from the first.
[[gnu::always_inline]] inline size_t plainBytesBefore(quint64 marks) {
    if constexpr (std::endian::native == std::endian::little)
        return size_t(std::countr_zero(marks)) / 8;
    return 0;
}

char* finishString(char* out) {
    *out++ = '"';
    return out;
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

// One byte that may need more than a copy, or the sequence it starts; advances `in` past it.
char* writeSequence(char* out, const char*& in, const char* end) {
    const auto byte = static_cast<unsigned char>(*in);
    if (plainAscii(byte)) {
        *out++ = char(byte);
        ++in;
        return out;
    }
    if (byte < 0x80) {
        ++in;
        return writeEscape(out, byte);
    }
    // Two bytes, C2 to DF then a continuation, are the accented letters of Portuguese; C2 80 to
    // C2 9F are the C1 controls.
    if (byte >= 0xC2 && byte <= 0xDF && end - in >= 2) {
        const auto next = static_cast<unsigned char>(in[1]);
        if (next >= 0x80 && next <= 0xBF) {
            in += 2;
            if (byte == 0xC2 && next < 0xA0) return writeEscape(out, next);
            out[0] = char(byte);
            out[1] = char(next);
            return out + 2;
        }
    }
    const int length = Utf8Text::sequenceLength(std::string_view(in, size_t(end - in)));
    if (length > 1) {
        std::memcpy(out, in, size_t(length));
        in += length;
        return out + length;
    }
    ++in;
    std::memcpy(out, "\xEF\xBF\xBD", 3);
    return out + 3;
}

// The most one input byte becomes: a control's \u00XX.
constexpr qsizetype kMostBytesPerByte = 6;
// Past the worst case, room for the last word of a text stored whole.
constexpr qsizetype kWordSlack = 8;

}  // namespace

namespace {

const QByteArray kResultKey = QByteArrayLiteral("{\"packet\":");
// The size of this thread's last packet: the next one of the same client is usually as large,
// and a buffer of that size from the start is never copied as it grows.
thread_local qsizetype t_lastSize = 4096;

}  // namespace

PacketWriter::PacketWriter(const QList<wire::PacketField>& fields) {
    m_text.resize(qMax<qsizetype>(4096, t_lastSize + 256));
    m_cursor = m_text.data() + EncodedResult::kEnvelopeRoom;
    m_end = m_text.data() + m_text.size();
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
    char* out =
        separate(room(qsizetype(bytes.size()) * kMostBytesPerByte + kWordSlack + 3), m_firstValue);
    m_cursor = writeString(out, bytes);
}

void PacketWriter::dayRow(const QByteArray& codeJson, int oleDay, std::string_view description) {
    constexpr qsizetype kMostDigits = 11;  // an int with its sign
    char* out = separate(room(codeJson.size() + kMostDigits +
                              qsizetype(description.size()) * kMostBytesPerByte + kWordSlack + 8),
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

// Eight bytes at a time: a word with no byte marked is copied whole; otherwise its plain bytes
// before the first marked one are, and that byte's sequence is written on its own. A word is
// always stored whole (kWordSlack), and the cursor moves by what was meant. The short rest of a
// text of eight bytes or more is the text's last word, shifted past what was written already; a
// shorter text goes a byte at a time.
char* PacketWriter::writeString(char* out, std::string_view bytes) {
    *out++ = '"';
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    constexpr bool kLittleEndian = std::endian::native == std::endian::little;
    while (in < end) {
        const size_t left = size_t(end - in);
        quint64 word;
        size_t plain = 0;
        if (left >= sizeof word) {
            std::memcpy(&word, in, sizeof word);
            std::memcpy(out, &word, sizeof word);
            const quint64 marks = bytesNeedingMore(word);
            if (marks == 0) {
                out += sizeof word;
                in += sizeof word;
                continue;
            }
            plain = plainBytesBefore(marks);
        } else if (kLittleEndian && bytes.size() >= sizeof word) {
            // The zeros shifted in past the text's end are marked, as controls.
            std::memcpy(&word, end - sizeof word, sizeof word);
            word >>= 8 * (sizeof word - left);
            std::memcpy(out, &word, sizeof word);
            plain = plainBytesBefore(bytesNeedingMore(word));
            if (plain >= left) return finishString(out + left);
        }
        out += plain;
        in += plain;
        out = writeSequence(out, in, end);
    }
    return finishString(out);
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
    text.remove(0, EncodedResult::kEnvelopeRoom + kResultKey.size());
    return text;
}

EncodedResult PacketWriter::finishResult(const QJsonObject& result) {
    Q_ASSERT(!result.isEmpty());
    const QByteArray members = QJsonDocument(result).toJson(QJsonDocument::Compact);
    append("]},", 3);
    append(members.constData() + 1, members.size() - 1);
    room(EncodedResult::kEnvelopeTail);
    return EncodedResult{takeText(), EncodedResult::kEnvelopeRoom};
}

}  // namespace kov::appserver
