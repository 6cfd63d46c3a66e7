// Each rule runs over the whole text with a fast search for the bytes it concerns (memchr, or
// eight bytes at a time for control characters); whether a byte lies inside a string is worked
// out only for the rare byte whose verdict depends on it.
#include "StrictJsonCheck.h"

#include <cstring>

namespace kov::wire {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether positions lie inside a string, asked in increasing order. A quote preceded by an odd
// run of backslashes is escaped. A backslash outside a string would confuse this, but such a text
// is no JSON and Qt's parser rejects it whatever this says.
class StringTracker {
public:
    explicit StringTracker(QByteArrayView text) : m_text(text) {}

    bool insideAt(qsizetype target) {
        const char* const bytes = m_text.data();
        while (m_pos < target) {
            const void* quote = std::memchr(bytes + m_pos, '"', size_t(target - m_pos));
            if (!quote) {
                m_pos = target;
                break;
            }
            const qsizetype at = static_cast<const char*>(quote) - bytes;
            qsizetype backslashes = 0;
            while (at - backslashes > 0 && bytes[at - backslashes - 1] == '\\') ++backslashes;
            if (backslashes % 2 == 0) m_inside = !m_inside;
            m_pos = at + 1;
        }
        return m_inside;
    }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
    bool m_inside = false;
};

// The code unit of the \uXXXX escape at `at`, or -1 when it is not one.
int unicodeEscape(QByteArrayView text, qsizetype at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    int unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// The length of the valid escape at `at` (a backslash), or 0.
qsizetype escapeLength(QByteArrayView text, qsizetype at) {
    if (at + 1 >= text.size()) return 0;
    switch (text[at + 1]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            return 2;
        case 'u':
            break;
        default:
            return 0;
    }
    const int unit = unicodeEscape(text, at);
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return 0;
    if (unit < 0xD800 || unit > 0xDBFF) return 6;
    const int low = unicodeEscape(text, at + 6);
    return low >= 0xDC00 && low <= 0xDFFF ? 12 : 0;
}

std::optional<qsizetype> badEscape(QByteArrayView text) {
    const char* const bytes = text.data();
    qsizetype pos = 0;
    while (pos < text.size()) {
        const void* found = std::memchr(bytes + pos, '\\', size_t(text.size() - pos));
        if (!found) return std::nullopt;
        const qsizetype at = static_cast<const char*>(found) - bytes;
        const qsizetype length = escapeLength(text, at);
        if (length == 0) return at;
        pos = at + length;
    }
    return std::nullopt;
}

std::optional<qsizetype> badFraction(QByteArrayView text) {
    const char* const bytes = text.data();
    StringTracker strings(text);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const void* found = std::memchr(bytes + pos, '.', size_t(text.size() - pos));
        if (!found) return std::nullopt;
        const qsizetype at = static_cast<const char*>(found) - bytes;
        const bool digitsAround =
            at > 0 && isDigit(bytes[at - 1]) && at + 1 < text.size() && isDigit(bytes[at + 1]);
        if (!digitsAround && !strings.insideAt(at)) return at;
        pos = at + 1;
    }
    return std::nullopt;
}

// Tab, carriage return and line feed are whitespace between tokens; every other control
// character, and those three inside a string, is an error.
bool controlAllowed(char c, qsizetype at, StringTracker& strings) {
    return (c == '\t' || c == '\r' || c == '\n') && !strings.insideAt(at);
}

// Nonzero when one of the eight bytes is below 0x20 (exact for the word as a whole).
quint64 hasControlByte(quint64 word) {
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    return (word - kOnes * 0x20) & ~word & kHighBits;
}

std::optional<qsizetype> badControl(QByteArrayView text) {
    const char* const bytes = text.data();
    StringTracker strings(text);
    auto checkByte = [&](qsizetype at) {
        const char c = bytes[at];
        return static_cast<unsigned char>(c) >= 0x20 || controlAllowed(c, at, strings);
    };
    qsizetype pos = 0;
    for (; pos + 8 <= text.size(); pos += 8) {
        quint64 word;
        std::memcpy(&word, bytes + pos, sizeof word);
        if (!hasControlByte(word)) continue;
        for (qsizetype at = pos; at < pos + 8; ++at) {
            if (!checkByte(at)) return at;
        }
    }
    for (; pos < text.size(); ++pos) {
        if (!checkByte(pos)) return pos;
    }
    return std::nullopt;
}

}  // namespace

std::optional<qsizetype> StrictJsonCheck::firstViolation(QByteArrayView text) {
    std::optional<qsizetype> first;
    for (auto rule : {badControl, badEscape, badFraction}) {
        const std::optional<qsizetype> found = rule(text);
        if (found && (!first || *found < *first)) first = found;
    }
    return first;
}

}  // namespace kov::wire
