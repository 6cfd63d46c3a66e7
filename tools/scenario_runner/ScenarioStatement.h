// One statement of a scenario, as the parser leaves it: its kind, its typed arguments and, for a
// modal block, the statements of the block.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

struct TScenarioStatement {
    // 1-based line in the scenario file (for an included statement, the include's line).
    int line = 0;
    // The statement word, with the expectation's word for expectations: "day", "expect text".
    QString kind;
    // One value per argument of the statement's pattern (ScenarioGrammar.h): an invalid QVariant
    // for an optional argument left out, a QVariantList for a list ("none" gives an empty list).
    QVariantList args;
    // The statements of a modal block, in order; empty for every other kind.
    std::vector<TScenarioStatement> body;
    // For a statement of an included file, where it was written ("fixture:3"); its line is then
    // the line of the include in the scenario. Empty for the scenario's own statements.
    QString file;
};
