// Runs a parsed scenario against the world in its context: one step per statement, looked up by
// kind in the step table, the robot's failures checked after every statement, and a modal block
// handed to the robot as the script of the next modal form of its class.
//
// At the end of a scenario that passed, more must also hold: every message and every question
// shown was checked by an expectation, every answer and pick scripted was used, and every modal
// block ran. Otherwise the failure names the statement after which the message or question
// showed, or the line of the answer, pick or block left over.
#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "ScenarioFailure.h"
#include "ScenarioStatement.h"
#include "ScenarioSteps.h"

class TScenarioContext;

class TScenarioExecutor {
public:
    explicit TScenarioExecutor(TScenarioContext& context);

    // The first failure, none when the scenario passed. The statements must outlive the robot's
    // scripts, that is the whole run.
    std::optional<TScenarioFailure> Run(const std::vector<TScenarioStatement>& statements);

    // Kinds of the grammar that have no step: empty, or the runner is incomplete.
    static QStringList KindsWithoutStep();

private:
    static TScenarioStepTable BuildSteps();
    void RunBlock(const std::vector<TScenarioStatement>& statements);
    void RunStatement(const TScenarioStatement& statement);
    void Modal(const TScenarioStatement& statement);
    void CheckRobot();
    void CheckEnd();

    struct TBlock {
        int line;
        QString formClass;
        bool ran = false;
    };

    TScenarioContext& context_;
    TScenarioStepTable steps_;
    std::optional<TScenarioFailure> failure_;
    // A deque, so that a script keeps its block's address while later blocks are added.
    std::deque<TBlock> blocks_;
};
