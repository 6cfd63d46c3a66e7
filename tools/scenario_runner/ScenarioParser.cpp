#include "ScenarioParser.h"

#include <QStringList>

#include "ScenarioGrammar.h"
#include "ScenarioSyntaxError.h"
#include "ScenarioTokens.h"

namespace {

const QString kExpect = QStringLiteral("expect");
const QString kEnd = QStringLiteral("end");

// The kind is the first word, or "expect" and the word after it. Returns the index of the first
// argument token.
size_t ReadKind(const std::vector<TScenarioToken>& tokens, int line, QString& kind) {
    if (tokens[0].quoted)
        throw EScenarioSyntax(line, QStringLiteral("a statement starts with a word"));
    kind = tokens[0].text;
    if (kind != kExpect) return 1;
    if (tokens.size() < 2 || tokens[1].quoted)
        throw EScenarioSyntax(line, QStringLiteral("expect: what is expected is missing"));
    kind += ' ' + tokens[1].text;
    return 2;
}

class TParser {
public:
    std::vector<TScenarioStatement> Parse(const QString& text) {
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) ParseLine(lines[i], static_cast<int>(i + 1));
        if (!open_.empty())
            throw EScenarioSyntax(open_.back().line, QStringLiteral("modal block without its end"));
        return std::move(top_);
    }

private:
    void ParseLine(const QString& text, int line) {
        const std::vector<TScenarioToken> tokens = TokenizeScenarioLine(text, line);
        if (tokens.empty()) return;
        if (!tokens[0].quoted && tokens[0].text == kEnd) return CloseBlock(tokens, line);
        QString kind;
        const size_t first = ReadKind(tokens, line, kind);
        const TStatementRule* rule = TScenarioGrammar::Instance().Find(kind);
        if (!rule)
            throw EScenarioSyntax(line, QStringLiteral("unknown statement \"%1\"").arg(kind));
        TScenarioStatement statement{
            line, kind, TScenarioGrammar::Instance().ReadArgs(*rule, tokens, first, line), {}};
        if (rule->block)
            open_.push_back(std::move(statement));
        else
            Current().push_back(std::move(statement));
    }

    void CloseBlock(const std::vector<TScenarioToken>& tokens, int line) {
        if (tokens.size() > 1)
            throw EScenarioSyntax(line, QStringLiteral("end takes no arguments"));
        if (open_.empty()) throw EScenarioSyntax(line, QStringLiteral("end without a modal block"));
        TScenarioStatement block = std::move(open_.back());
        open_.pop_back();
        Current().push_back(std::move(block));
    }

    std::vector<TScenarioStatement>& Current() { return open_.empty() ? top_ : open_.back().body; }

    std::vector<TScenarioStatement> top_;
    // Blocks being read, outermost first.
    std::vector<TScenarioStatement> open_;
};

}  // namespace

std::vector<TScenarioStatement> ParseScenario(const QString& text) {
    return TParser().Parse(text);
}
