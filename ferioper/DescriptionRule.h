// The stored description: its limit, counted as the server counts it (Unicode code points), and
// the one line the screen edits it on.
#pragma once

#include <QString>

namespace DescriptionRule {

bool Fits(const QString& description);
// "a descrição tem N caracteres; o máximo é 40."
QString TooLong(const QString& description);
// The text on one line: each run of line breaks (CR, LF, and the other Unicode line and
// paragraph separators), with the spaces and tabs beside it, becomes one space, or nothing at the
// start or the end of the text. A text without line breaks is returned as it is.
QString OnOneLine(const QString& text);

}  // namespace DescriptionRule
