// The statements a scenario may hold and the arguments each takes. The table in ScenarioGrammar.cpp
// is the single list of statement kinds: the parser reads by it and the executor has one step per
// kind in it.
//
// A pattern is a list of argument rules separated by blanks. A rule is a type name (name, word,
// string, text, int, date, bool, color, key, answer, flag) or a keyword or a choice of keywords
// ("like", "up|down");
// "?" before it makes it optional (taken when the next token fits it); "+" after it makes it a
// list of one or more tokens, or the single word none for an empty list; "*" after it a list of
// zero or more. A list takes every remaining token, so it comes last.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "ScenarioTokens.h"

enum class TArgType { Name, Word, String, Text, Int, Date, Bool, Color, Key, Answer, Flag, Choice };
enum class TArgArity { One, Optional, OneOrMore, Any };

struct TArgRule {
    TArgType type = TArgType::Word;
    TArgArity arity = TArgArity::One;
    QStringList choices;
};

struct TStatementRule {
    QString kind;
    QString pattern;
    // A block statement ("modal") holds the statements up to its matching "end".
    bool block = false;
    std::vector<TArgRule> args;
};

class TScenarioGrammar {
public:
    static const TScenarioGrammar& Instance();

    // Null for a kind the table does not hold.
    const TStatementRule* Find(const QString& kind) const;
    const std::vector<TStatementRule>& Statements() const { return statements_; }

    // Reads the tokens from index `first` on as the statement's arguments, one value per rule
    // (see TScenarioStatement::args); raises EScenarioSyntax with the line for what does not fit.
    QVariantList ReadArgs(const TStatementRule& rule, const std::vector<TScenarioToken>& tokens,
                          size_t first, int line) const;

private:
    TScenarioGrammar();
    std::vector<TStatementRule> statements_;
};
