// Reads a scenario's text into statements: one statement a line, blank lines and comments skipped,
// modal blocks nested up to their "end", and each "include" replaced by the statements of the file
// it names. A pure function of the text and of what the reader gives for a file name, so that
// tests feed it text.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "ScenarioStatement.h"

// The text of an included file, by the name the scenario writes; raises std::runtime_error with
// the reason when it cannot be read.
using TScenarioFileReader = std::function<QString(const QString& name)>;

// The statement kind that the parser expands in place; it has no step.
inline const QString kIncludeKind = QStringLiteral("include");

// Raises EScenarioSyntax with the line of the first thing malformed; for a fault inside an
// included file, the line of the include, with the file and its own line in the message.
// Without a reader, an include is malformed.
std::vector<TScenarioStatement> ParseScenario(const QString& text,
                                              const TScenarioFileReader& reader = {});
