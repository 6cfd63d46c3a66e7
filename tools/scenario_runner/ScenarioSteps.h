// The steps that carry out the statements, one function per statement kind, gathered into the
// executor's table by kind. A step raises EScenarioFailure when what it checks does not hold, or
// when it cannot do what the statement asks (no such control, no screen).
#pragma once

#include <QString>
#include <map>

class TScenarioContext;
struct TScenarioStatement;

using TScenarioStep = void (*)(TScenarioContext& context, const TScenarioStatement& statement);
using TScenarioStepTable = std::map<QString, TScenarioStep>;

// operator, day, sql, before, session, today, server, open, call, close
void AddWorldSteps(TScenarioStepTable& table);
// focus, type, key, click, dblclick, spin, answer, pick, mark, activate
void AddUserSteps(TScenarioStepTable& table);
// what a control shows: text, caption, enabled, visible, color, fontcolor, focus, active,
// selected, marks, date, currentday, progress
void AddControlExpectations(TScenarioStepTable& table);
// what the user was shown: messages, questions, search lists and their columns, help, cursor
void AddShownExpectations(TScenarioStepTable& table);
// what lies behind the screen: flags, calls and their arguments, busy kinds, refreshes, datasets
// opened, rows, forms, instances, catalogue rows, dataset states
void AddInnerExpectations(TScenarioStepTable& table);
