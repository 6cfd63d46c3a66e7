// The rules of RFC 8259 (and the protocol's Unicode rule) that Qt's JSON parser does not enforce.
#pragma once

#include <QByteArrayView>
#include <optional>

namespace kov::wire {

// Qt's parser checks the grammar of structure, literals and UTF-8, but lets through:
// - a number with a '.' lacking a digit on either side (`2.`, `.5`, `-.5`, `2.e3`);
// - a backslash escape other than \" \\ \/ \b \f \n \r \t and \u with four hex digits;
// - a raw control character (U+0000 to U+001F) inside a string;
// - an escaped surrogate that is not a high one followed at once by an escaped low one.
// A text that passes this check and Qt's parser is exactly a JSON text of RFC 8259 without
// lone surrogates. The check looks only at those spots, so a text that Qt rejects anyway may be
// flagged or not; what matters is that nothing outside the grammar gets through both.
class StrictJsonCheck {
public:
    // The offset of the first offending byte found, or nullopt when there is none.
    static std::optional<qsizetype> firstViolation(QByteArrayView text);
};

}  // namespace kov::wire
