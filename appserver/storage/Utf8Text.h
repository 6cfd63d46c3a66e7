// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once

#include <QByteArray>
#include <string_view>

namespace kov::appserver {

class Utf8Text {
public:
    // The length of the well-formed sequence starting at `bytes[0]`, or 0 when there is none.
    static int sequenceLength(std::string_view bytes);
    static bool isValid(std::string_view bytes);
    // Every byte that starts no well-formed sequence becomes U+FFFD.
    static QByteArray repaired(std::string_view bytes);
};

}  // namespace kov::appserver
