/*
 * Turns a scenario's text into a tree of statements, line by line in one pass. ParseLine splits a
 * line into tokens, finds the rule in the grammar and has the grammar read the arguments; a block
 * waits on the stack open_ until its end moves it into the enclosing body. An include is parsed by
 * a nested TParser and its statements are put in its place, so the result holds no include
 * statement.
 */
#include "ScenarioParser.h"

#include <QStringList>
#include <exception>

#include "ScenarioGrammar.h"
#include "ScenarioSyntaxError.h"
#include "ScenarioTokens.h"

namespace {

const QString kExpect = QStringLiteral("expect");
const QString kEnd = QStringLiteral("end");
// Fixtures may include fixtures; a deeper chain is taken for an include that reaches itself.
constexpr int kMaxIncludeDepth = 8;

// The kind is the first word, or "expect" and the word after it. Returns the index of the first
// argument token.
size_t ReadKind(const std::vector<TScenarioToken>& tokens, int line, QString& kind) {
    if (tokens[0].quoted)
        throw EScenarioSyntax(line, QStringLiteral("a statement starts with a word"));
    kind = tokens[0].text;
    if (kind != kExpect) return 1;
    if (tokens.size() < 2 || tokens[1].quoted)
        throw EScenarioSyntax(line, QStringLiteral("expect: what is expected is missing"));
    // Joined by one blank to match the grammar's kinds: expect and text become expect text, and
    // the arguments start at index 2.
    kind += ' ' + tokens[1].text;
    return 2;
}

class TParser {
public:
    TParser(const TScenarioFileReader& reader, int depth) : reader_(reader), depth_(depth) {}

    std::vector<TScenarioStatement> Parse(const QString& text) {
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) ParseLine(lines[i], static_cast<int>(i + 1));
        if (!open_.empty())
            throw EScenarioSyntax(open_.back().line, QStringLiteral("modal block without its end"));
        // Moves the result out, so one TParser reads one text only.
        return std::move(top_);
    }

private:
    void ParseLine(const QString& text, int line) {
        const std::vector<TScenarioToken> tokens = TokenizeScenarioLine(text, line);
        if (tokens.empty()) return;
        // Tested before the grammar lookup, since end is not in its table.
        if (!tokens[0].quoted && tokens[0].text == kEnd) return CloseBlock(tokens, line);
        QString kind;
        const size_t first = ReadKind(tokens, line, kind);
        const TStatementRule* rule = TScenarioGrammar::Instance().Find(kind);
        if (!rule)
            throw EScenarioSyntax(line, QStringLiteral("unknown statement \"%1\"").arg(kind));
        TScenarioStatement statement{
            line, kind, TScenarioGrammar::Instance().ReadArgs(*rule, tokens, first, line), {}, {}};
        if (kind == kIncludeKind) return Include(statement.args[0].toString(), line);
        if (rule->block)
            open_.push_back(std::move(statement));
        else
            Current().push_back(std::move(statement));
    }

    void CloseBlock(const std::vector<TScenarioToken>& tokens, int line) {
        if (tokens.size() > 1)
            throw EScenarioSyntax(line, QStringLiteral("end takes no arguments"));
        if (open_.empty()) throw EScenarioSyntax(line, QStringLiteral("end without a modal block"));
        // Taken off the stack before Current is asked, which then gives the enclosing block or the
        // top level and not the block being closed.
        TScenarioStatement block = std::move(open_.back());
        open_.pop_back();
        Current().push_back(std::move(block));
    }

    void Include(const QString& name, int line) {
        if (!reader_)
            throw EScenarioSyntax(line, QStringLiteral("include: no files can be read here"));
        // The scenario is depth 0, so a chain of eight nested files is read and an include in the
        // eighth is refused. Without the limit a file that includes itself would recurse without
        // end.
        if (depth_ >= kMaxIncludeDepth)
            throw EScenarioSyntax(line, QStringLiteral("include: %1 includes itself").arg(name));
        QString text;
        try {
            text = reader_(name);
        } catch (const std::exception& e) {
            throw EScenarioSyntax(line, QStringLiteral("include: %1: %2").arg(name, e.what()));
        }
        std::vector<TScenarioStatement> included;
        try {
            // The nested parser has a stack of its own, so a block opened in the file must end
            // there, and an end in it cannot close a block of the includer.
            included = TParser(reader_, depth_ + 1).Parse(text);
        } catch (const EScenarioSyntax& e) {
            throw EScenarioSyntax(
                line, QStringLiteral("in %1:%2: %3").arg(name).arg(e.Line()).arg(e.Message()));
        }
        for (TScenarioStatement& statement : included) {
            Relocate(statement, name, line);
            Current().push_back(std::move(statement));
        }
    }

    // An included statement stands at the line of the include, and names where it was written.
    static void Relocate(TScenarioStatement& statement, const QString& name, int line) {
        if (statement.file.isEmpty())
            statement.file = QStringLiteral("%1:%2").arg(name).arg(statement.line);
        statement.line = line;
        for (TScenarioStatement& inner : statement.body) Relocate(inner, name, line);
    }

    // The reference holds only until open_ changes, so it is asked for afresh at each use.
    std::vector<TScenarioStatement>& Current() { return open_.empty() ? top_ : open_.back().body; }

    const TScenarioFileReader& reader_;
    int depth_;
    std::vector<TScenarioStatement> top_;
    // Blocks being read, outermost first.
    std::vector<TScenarioStatement> open_;
};

}  // namespace

std::vector<TScenarioStatement> ParseScenario(const QString& text,
                                              const TScenarioFileReader& reader) {
    return TParser(reader, 0).Parse(text);
}
