// Splits one scenario line into words and quoted strings. Blanks separate tokens; '#' outside a
// string starts a comment that runs to the end of the line; a string is written in double quotes,
// with \" for a quote and \\ for a backslash inside it, and no other escape.
#pragma once

#include <QString>
#include <vector>

struct TScenarioToken {
    QString text;
    // A string may hold anything, also blanks or a text that reads like a keyword ("none").
    bool quoted = false;
};

// Raises EScenarioSyntax, naming the line, for an unterminated string, an unknown escape or a
// quote that touches a word.
std::vector<TScenarioToken> TokenizeScenarioLine(const QString& line, int lineNumber);
