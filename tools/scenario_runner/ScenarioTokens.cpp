/*
 * Scans a line once from left to right, with the first character of each token deciding how it is
 * read. Strings go through ReadString, which moves the shared position past the closing quote;
 * words run up to a blank or '#'. A line with only blanks or a comment gives no tokens.
 */
#include "ScenarioTokens.h"

#include "ScenarioSyntaxError.h"

namespace {

// '\r' counts as blank because lines are split at '\n' alone, so Windows line ends leave one
// behind.
bool IsBlank(QChar ch) {
    return ch == ' ' || ch == '\t' || ch == '\r';
}

// Reads the string that opens at `pos` (on the quote); leaves `pos` just past the closing quote.
QString ReadString(const QString& line, qsizetype& pos, int lineNumber) {
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        const QChar ch = line[pos];
        if (ch == '"') {
            ++pos;
            return text;
        }
        if (ch == '\\') {
            // A backslash at the end of the line yields a null character, which is reported as an
            // unknown escape.
            const QChar next = pos + 1 < line.size() ? line[pos + 1] : QChar();
            if (next != '"' && next != '\\')
                throw EScenarioSyntax(lineNumber, QStringLiteral("unknown escape \\%1 in a string "
                                                                 "(only \\\" and \\\\ are known)")
                                                      .arg(next));
            text += next;
            // Steps over the escaped character, so that an escaped quote does not close the
            // string.
            ++pos;
            continue;
        }
        text += ch;
    }
    throw EScenarioSyntax(lineNumber, QStringLiteral("unterminated string"));
}

}  // namespace

std::vector<TScenarioToken> TokenizeScenarioLine(const QString& line, int lineNumber) {
    std::vector<TScenarioToken> tokens;
    qsizetype pos = 0;
    while (pos < line.size()) {
        const QChar ch = line[pos];
        if (IsBlank(ch)) {
            ++pos;
        } else if (ch == '#') {
            break;
        } else if (ch == '"') {
            tokens.push_back({ReadString(line, pos, lineNumber), true});
            // Rejects "a"b and "a""b", while a comment may follow directly.
            if (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '#')
                throw EScenarioSyntax(lineNumber,
                                      QStringLiteral("a string must be followed by a blank"));
        } else {
            const qsizetype start = pos;
            while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '#') {
                if (line[pos] == '"')
                    throw EScenarioSyntax(
                        lineNumber,
                        QStringLiteral("a quote inside a word; put a blank before the string"));
                ++pos;
            }
            tokens.push_back({line.mid(start, pos - start), false});
        }
    }
    return tokens;
}
