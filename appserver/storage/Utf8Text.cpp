// The ranges are those of the Unicode standard's table of well-formed byte sequences.
#include "storage/Utf8Text.h"

namespace kov::appserver {

namespace {

// Narrower bounds apply only to a sequence's second byte; later ones take the full 80..BF.
bool continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

}  // namespace

int Utf8Text::sequenceLength(std::string_view bytes) {
    if (bytes.empty()) return 0;
    // Where char is signed, 0xC3 would be negative without the cast and pass as ASCII below.
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms. Size is tested first, so a cut-off sequence gives
    // 0 with no read past the view.
    if (lead >= 0xC2 && lead <= 0xDF) return bytes.size() >= 2 && continuation(at(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // ED A0..BF: surrogates
        return bytes.size() >= 3 && continuation(at(1), low, high) && continuation(at(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // F0 80..8F would be overlong (below U+10000); F4 90 and up would exceed U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return bytes.size() >= 4 && continuation(at(1), low, high) && continuation(at(2)) &&
                       continuation(at(3))
                   ? 4
                   : 0;
    }
    return 0;
}

bool Utf8Text::isValid(std::string_view bytes) {
    while (!bytes.empty()) {
        const int length = sequenceLength(bytes);
        if (length == 0) return false;
        bytes.remove_prefix(size_t(length));
    }
    return true;
}

QByteArray Utf8Text::repaired(std::string_view bytes) {
    QByteArray text;
    // A replaced byte grows from one to three, so the spare 8 covers four of them; more only
    // reallocates.
    text.reserve(qsizetype(bytes.size()) + 8);
    while (!bytes.empty()) {
        const int length = sequenceLength(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            // Dropping one byte lets the next be tried as a lead: E2 82 41 gives two U+FFFD, then
            // "A".
            bytes.remove_prefix(1);
            continue;
        }
        text.append(bytes.data(), length);
        bytes.remove_prefix(size_t(length));
    }
    return text;
}

}  // namespace kov::appserver
