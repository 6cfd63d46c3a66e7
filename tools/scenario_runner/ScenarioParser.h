// Reads a scenario's text into statements: one statement a line, blank lines and comments skipped,
// modal blocks nested up to their "end". A pure function of the text, so that tests feed it text.
#pragma once

#include <QString>
#include <vector>

#include "ScenarioStatement.h"

// Raises EScenarioSyntax with the line of the first thing malformed.
std::vector<TScenarioStatement> ParseScenario(const QString& text);
