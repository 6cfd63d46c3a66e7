/*
 * Compiles a table of text patterns into argument rules once, then reads the tokens of statements
 * by them. The constructor splits each pattern into words, and ParseRule turns a word into a type,
 * an arity and, for keywords, the choices. ReadArgs hands a rule and the tokens to a TArgReader,
 * which moves one index forward through the tokens, while Read decides whether a single token fits
 * and gives its value. A token that does not fit yields nothing, and the reader decides whether
 * that means an absent optional argument or a syntax error.
 */
#include "ScenarioGrammar.h"

#include <QDate>
#include <QJsonValue>
#include <QRegularExpression>
#include <optional>

#include "ScenarioKey.h"
#include "ScenarioSyntaxError.h"
#include "ScenarioText.h"
#include "core/Exceptions.h"
#include "core/ResourceValues.h"

namespace {

struct TTableRow {
    const char* kind;
    const char* pattern;
    bool block = false;
};

// Every statement kind. docs/scenarios.md describes each, with an example.
const TTableRow kTable[] = {
    // a shared fixture: the statements of another file, read in its place
    {"include", "string"},
    // the world before and around the screen
    {"operator", "text string ?active|inactive"},
    {"day", "text date string"},
    {"sql", "string"},
    {"before", "call name ?int sql|server text"},
    {"session", "text string"},
    {"today", "date"},
    {"server", "stop|start|restart|exit-after-commit ?int"},
    {"reconnect", "on|off"},
    // the package
    {"resources", "built-in|shipped"},
    {"open", ""},
    {"call", "name"},
    {"close", ""},
    // the user
    {"focus", "name"},
    {"type", "string"},
    {"key", "key"},
    {"click", "name ?int"},
    {"dblclick", "name ?int"},
    {"spin", "name up|down"},
    {"answer", "answer"},
    {"pick", "answer"},
    {"modal", "name", true},
    {"mark", ""},
    {"activate", "name"},
    // what the user sees
    {"expect text", "name string"},
    {"expect caption", "name string"},
    {"expect enabled", "name bool"},
    {"expect visible", "name bool"},
    {"expect checked", "name bool"},
    {"expect color", "name color"},
    {"expect fontcolor", "name color"},
    {"expect focus", "name"},
    {"expect active", "name"},
    {"expect selected", "int"},
    {"expect marks", "name int+"},
    {"expect date", "name date"},
    {"expect progress", "name int int"},
    {"expect message", "?error|warning|information ?like string"},
    {"expect messages", "string+"},
    {"expect question", "?warning|error|information|confirmation string string*"},
    {"expect questions", "string+"},
    {"expect picklist", "string string*"},
    {"expect columns", "string+"},
    {"expect help", "int+"},
    {"expect cursor", "int"},
    {"expect cursors", "int+"},
    // what lies behind the screen
    {"expect flag", "name flag"},
    {"expect calls", "name+"},
    {"expect call", "int name text*"},
    {"expect count", "name int"},
    {"expect busy", "int+"},
    {"expect reconnects", "int"},
    {"expect refreshes", "word+"},
    {"expect rows", "text string+"},
    {"expect history", "text string+"},
    {"expect forms", "name int"},
    {"expect instance", "?name int"},
    {"expect catalogue", "name text string"},
    {"expect currentday", "name bool"},
    {"expect dataset", "name inactive|browse|edit|insert int"},
    {"expect opens", "name int"},
};

// The words of a pattern that mean a type. ParseRule takes a word not listed here as a keyword
// without complaint, so a misspelt type in the table, say strng, would make a rule that accepts
// only the word strng.
const std::pair<const char*, TArgType> kTypeNames[] = {
    {"name", TArgType::Name},     {"word", TArgType::Word},   {"string", TArgType::String},
    {"text", TArgType::Text},     {"int", TArgType::Int},     {"date", TArgType::Date},
    {"bool", TArgType::Bool},     {"color", TArgType::Color}, {"key", TArgType::Key},
    {"answer", TArgType::Answer}, {"flag", TArgType::Flag},
};

// Strips the arity mark, then looks the rest up as a type. string* becomes type String with arity
// Any; ?active|inactive matches no type name and becomes an optional Choice of active and
// inactive. Only one mark is taken per word.
TArgRule ParseRule(QString text) {
    TArgRule rule;
    if (text.startsWith('?')) {
        rule.arity = TArgArity::Optional;
        text.remove(0, 1);
    } else if (text.endsWith('+')) {
        rule.arity = TArgArity::OneOrMore;
        text.chop(1);
    } else if (text.endsWith('*')) {
        rule.arity = TArgArity::Any;
        text.chop(1);
    }
    for (const auto& [name, type] : kTypeNames)
        if (text == QLatin1String(name)) {
            rule.type = type;
            return rule;
        }
    // Any other word is a keyword, or a choice of keywords ("stop|start", "like").
    rule.type = TArgType::Choice;
    rule.choices = text.split('|');
    return rule;
}

QString Describe(const TArgRule& rule) {
    switch (rule.type) {
        case TArgType::Name:
            return QStringLiteral("a name");
        case TArgType::Word:
            return QStringLiteral("a word");
        case TArgType::String:
            return QStringLiteral("a string in double quotes");
        case TArgType::Text:
            return QStringLiteral("a word or a string");
        case TArgType::Int:
            return QStringLiteral("a whole number");
        case TArgType::Date:
            return QStringLiteral("a date (YYYY-MM-DD)");
        case TArgType::Bool:
            return QStringLiteral("true or false");
        case TArgType::Color:
            return QStringLiteral("a colour (clWindow, clBtnFace, ... or a number)");
        case TArgType::Key:
            return QStringLiteral("a key (Tab, Shift+Tab, F12, Enter, ...)");
        case TArgType::Answer:
            return QStringLiteral("a number from 1 up, or none");
        case TArgType::Flag:
            return QStringLiteral("true, false or a whole number");
        case TArgType::Choice:
            if (rule.choices.size() == 1) return QStringLiteral("the word ") + rule.choices[0];
            return QStringLiteral("one of ") + rule.choices.join(QStringLiteral(", "));
    }
    return {};
}

// None also for a number outside the range of int, since toInt reports overflow as a failure.
std::optional<int> ReadInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QVariant> ReadDate(const QString& text) {
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // The pattern insists on four, two and two digits, and isValid refuses a day the calendar
    // lacks: 2024-02-30 fits the pattern and still gives none.
    if (!iso.match(text).hasMatch() || !date.isValid()) return std::nullopt;
    return QVariant(date);
}

std::optional<QVariant> ReadColor(const QString& text) {
    // Text that starts with cl is only looked up as a colour name, never tried as a number. An
    // EResourceError from the lookup becomes none, so that the reader can report it with the
    // scenario's line.
    if (text.startsWith(QLatin1String("cl"))) {
        try {
            return QVariant(static_cast<uint>(ColorFromResource(QJsonValue(text))));
        } catch (const EResourceError&) {
            return std::nullopt;
        }
    }
    bool ok = false;
    // Base 0 lets the prefix choose the base: 0x10 is 16, 010 is 8 and 10 is ten. A negative
    // number does not fit.
    const uint value = text.toUInt(&ok, 0);
    return ok ? std::optional<QVariant>(QVariant(value)) : std::nullopt;
}

std::optional<QVariant> ReadBool(const QString& text) {
    if (text == QLatin1String("true")) return QVariant(true);
    if (text == QLatin1String("false")) return QVariant(false);
    return std::nullopt;
}

std::optional<QVariant> ReadUnquoted(const TArgRule& rule, const QString& text) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    switch (rule.type) {
        case TArgType::Name:
            return name.match(text).hasMatch() ? std::optional<QVariant>(text) : std::nullopt;
        case TArgType::Word:
        case TArgType::Text:
            return QVariant(text);
        case TArgType::String:
            return std::nullopt;
        case TArgType::Int: {
            const auto value = ReadInt(text);
            return value ? std::optional<QVariant>(*value) : std::nullopt;
        }
        case TArgType::Date:
            return ReadDate(text);
        case TArgType::Bool:
            return ReadBool(text);
        case TArgType::Color:
            return ReadColor(text);
        case TArgType::Key: {
            const auto key = TScenarioKey::Parse(text);
            return key ? std::optional<QVariant>(QVariant::fromValue(*key)) : std::nullopt;
        }
        case TArgType::Answer: {
            // 0 stands for none, and a written 0 is refused below, so the two cannot be confused.
            if (text == QLatin1String("none")) return QVariant(0);
            const auto value = ReadInt(text);
            return value && *value >= 1 ? std::optional<QVariant>(*value) : std::nullopt;
        }
        case TArgType::Flag: {
            // The variant keeps which form was written: true gives a bool, 1 gives an int.
            if (auto flag = ReadBool(text)) return flag;
            const auto value = ReadInt(text);
            return value ? std::optional<QVariant>(*value) : std::nullopt;
        }
        case TArgType::Choice:
            return rule.choices.contains(text) ? std::optional<QVariant>(text) : std::nullopt;
    }
    return std::nullopt;
}

// The token's value for the rule, or none when it does not fit.
std::optional<QVariant> Read(const TArgRule& rule, const TScenarioToken& token) {
    // Quotes are significant: a quoted token fits only String and Text. In expect message "like"
    // the optional keyword like is therefore passed over and the quoted text is read as the
    // message.
    if (!token.quoted) return ReadUnquoted(rule, token.text);
    if (rule.type == TArgType::String || rule.type == TArgType::Text) return QVariant(token.text);
    return std::nullopt;
}

QString Shown(const TScenarioToken& token) {
    return token.quoted ? Quoted(token.text) : token.text;
}

// Reads one statement's arguments from left to right; next_ is the first token not yet taken and
// moves only when a token fits. It keeps references to the rule and the tokens, so it must not
// outlive them.
class TArgReader {
public:
    TArgReader(const TStatementRule& rule, const std::vector<TScenarioToken>& tokens, size_t next,
               int line)
        : rule_(rule), tokens_(tokens), next_(next), line_(line) {}

    QVariantList ReadAll() {
        QVariantList values;
        // One value goes in per rule, even for an absent optional one, so a step finds each
        // argument at a fixed index. A list is a single nested value: expect marks grid 2 5 gives
        // a name and a list of two.
        for (size_t i = 0; i < rule_.args.size(); ++i) values << ReadOne(rule_.args[i], i + 1);
        // Catches what no rule took, including a token that an optional rule passed over: server
        // stop now fails here, because now is not a whole number.
        if (next_ < tokens_.size())
            Fail(QStringLiteral("%1 takes no more arguments, saw %2")
                     .arg(rule_.kind, Shown(tokens_[next_])));
        return values;
    }

private:
    QVariant ReadOne(const TArgRule& arg, size_t position) {
        switch (arg.arity) {
            case TArgArity::One:
                return Required(arg, position);
            case TArgArity::Optional: {
                if (next_ >= tokens_.size()) return {};
                auto value = Read(arg, tokens_[next_]);
                // Not an error: the token stays for the next rule. In expect message like "x" the
                // first rule does not fit like and gives an invalid QVariant, and the second rule
                // takes it.
                if (!value) return {};
                ++next_;
                return *value;
            }
            case TArgArity::OneOrMore:
                // The word none means an empty list only when it is unquoted and the last token.
                // It must be tested before List, because under a name+ rule none would itself read
                // as a name.
                if (next_ + 1 == tokens_.size() && !tokens_[next_].quoted &&
                    tokens_[next_].text == QLatin1String("none")) {
                    ++next_;
                    return QVariantList();
                }
                if (next_ >= tokens_.size()) Missing(arg, position, QStringLiteral(" (or none)"));
                return List(arg, position);
            case TArgArity::Any:
                return List(arg, position);
        }
        return {};
    }

    // Takes all tokens to the end, so one that does not fit is an error and not the start of
    // another argument; with no token left the list is empty.
    QVariantList List(const TArgRule& arg, size_t position) {
        QVariantList values;
        while (next_ < tokens_.size()) values << Required(arg, position);
        return values;
    }

    QVariant Required(const TArgRule& arg, size_t position) {
        if (next_ >= tokens_.size()) Missing(arg, position, {});
        const TScenarioToken& token = tokens_[next_];
        auto value = Read(arg, token);
        if (!value)
            Fail(QStringLiteral("%1: expected %2, saw %3")
                     .arg(rule_.kind, Describe(arg), Shown(token)));
        ++next_;
        return *value;
    }

    [[noreturn]] void Missing(const TArgRule& arg, size_t position, const QString& orNone) {
        Fail(QStringLiteral("%1: argument %2 is missing (%3%4)")
                 .arg(rule_.kind)
                 .arg(position)
                 .arg(Describe(arg), orNone));
    }

    [[noreturn]] void Fail(const QString& message) { throw EScenarioSyntax(line_, message); }

    const TStatementRule& rule_;
    const std::vector<TScenarioToken>& tokens_;
    size_t next_;
    int line_;
};

}  // namespace

// Built on the first call and unchanged afterwards, which keeps the pointers Find returns valid as
// long as the grammar lives.
const TScenarioGrammar& TScenarioGrammar::Instance() {
    static const TScenarioGrammar grammar;
    return grammar;
}

TScenarioGrammar::TScenarioGrammar() {
    for (const TTableRow& row : kTable) {
        TStatementRule rule{
            QString::fromLatin1(row.kind), QString::fromLatin1(row.pattern), row.block, {}};
        // Skipping empty parts leaves an empty pattern without rules, so open takes no argument;
        // otherwise it would gain one rule for an empty word.
        for (const QString& part : rule.pattern.split(' ', Qt::SkipEmptyParts))
            rule.args.push_back(ParseRule(part));
        statements_.push_back(std::move(rule));
    }
}

const TStatementRule* TScenarioGrammar::Find(const QString& kind) const {
    for (const TStatementRule& rule : statements_)
        if (rule.kind == kind) return &rule;
    return nullptr;
}

QVariantList TScenarioGrammar::ReadArgs(const TStatementRule& rule,
                                        const std::vector<TScenarioToken>& tokens, size_t first,
                                        int line) const {
    return TArgReader(rule, tokens, first, line).ReadAll();
}
