/*
 * Runs parsed statements against the scenario's context and stops at the first thing that does not
 * hold. Run walks the list through RunBlock and RunStatement; a step reports by throwing, and
 * RunStatement turns the exception into failure_, which RunBlock tests before each statement. A
 * modal statement only registers a script, which enters RunBlock again later, from inside the
 * statement that opens the form, so inner and outer statements share failure_ and the context.
 * CheckEnd looks for leftovers once the statements have passed.
 */
#include "ScenarioExecutor.h"

#include "ScenarioContext.h"
#include "ScenarioGrammar.h"
#include "ScenarioParser.h"
#include "ScenarioText.h"
#include "core/Form.h"
#include "robot/Robot.h"

TScenarioStepTable TScenarioExecutor::BuildSteps() {
    TScenarioStepTable steps;
    AddWorldSteps(steps);
    AddUserSteps(steps);
    AddControlExpectations(steps);
    AddShownExpectations(steps);
    AddInnerExpectations(steps);
    return steps;
}

QStringList TScenarioExecutor::KindsWithoutStep() {
    const TScenarioStepTable steps = BuildSteps();
    QStringList missing;
    // A block kind goes to Modal and the parser replaces an include by its statements, so neither
    // is looked up in the step table.
    for (const TStatementRule& rule : TScenarioGrammar::Instance().Statements())
        if (!rule.block && rule.kind != kIncludeKind && !steps.count(rule.kind))
            missing << rule.kind;
    return missing;
}

TScenarioExecutor::TScenarioExecutor(TScenarioContext& context)
    : context_(context), steps_(BuildSteps()) {
    const QStringList missing = KindsWithoutStep();
    if (!missing.isEmpty())
        qFatal("scenario runner: no step for %s", qPrintable(missing.join(", ")));
}

std::optional<TScenarioFailure> TScenarioExecutor::Run(
    const std::vector<TScenarioStatement>& statements) {
    RunBlock(statements);
    // Leftovers are looked for only after a run without failure, since a script cut short leaves
    // answers, picks and blocks unused anyway.
    if (!failure_) CheckEnd();
    return failure_;
}

void TScenarioExecutor::RunBlock(const std::vector<TScenarioStatement>& statements) {
    for (const TScenarioStatement& statement : statements) {
        if (failure_) return;
        RunStatement(statement);
    }
}

void TScenarioExecutor::RunStatement(const TScenarioStatement& statement) {
    try {
        if (statement.kind == QLatin1String("modal"))
            Modal(statement);
        else
            steps_.at(statement.kind)(context_, statement);
        context_.StatementDone(statement.line);
        // A failure inside a modal block that this statement opened is the one to report.
        if (failure_) return;
        CheckRobot();
    } catch (const EScenarioFailure& failure) {
        failure_ =
            TScenarioFailure{statement.line, statement.file, failure.Expected(), failure.Saw()};
    } catch (const EScenarioSkipped&) {
        // Caught ahead of the std::exception handler, which would otherwise turn a skipped run
        // into a failed one.
        throw;
    } catch (const std::exception& error) {
        failure_ =
            TScenarioFailure{statement.line, statement.file, "\"" + statement.kind + "\" to run",
                             QString::fromUtf8(error.what())};
    }
}

void TScenarioExecutor::CheckRobot() {
    const QStringList& failures = context_.Robot().Failures();
    // A reference into the context, so moving it on marks these failures as reported and a later
    // statement raises only newer ones: with 2 checked out of 3, mid(2) takes the third alone.
    qsizetype& checked = context_.Checked().failures;
    if (checked >= failures.size()) return;
    const QStringList fresh = failures.mid(checked);
    checked = failures.size();
    throw EScenarioFailure(QStringLiteral("no robot failure"), fresh.join(QStringLiteral("; ")));
}

// The block runs when the robot opens the next modal form of its class, inside the statement that
// opened it. Nothing may escape the script into the form's handlers: a failure is noted and the
// block stops, and the robot then closes the form as a cancel would.
void TScenarioExecutor::Modal(const TScenarioStatement& statement) {
    blocks_.push_back({statement.line, statement.args[0].toString()});
    TBlock& block = blocks_.back();
    context_.Robot().OnModal(block.formClass, [this, &block, &statement](TForm& form) {
        block.ran = true;
        // With a failure already noted, the block counts as opened but none of its statements run.
        if (failure_) return;
        context_.EnterModal(form);
        RunBlock(statement.body);
        context_.LeaveModal();
    });
}

void TScenarioExecutor::CheckEnd() {
    std::optional<TScenarioFailure> first;
    const auto note = [&first](int line, const QString& expected, const QString& saw) {
        // The strict comparison keeps the first note on a tie, so at the same line an unchecked
        // message wins over an unused answer.
        if (!first || line < first->line) first = TScenarioFailure{line, {}, expected, saw};
    };
    const auto& messages = context_.Robot().Messages();
    for (size_t i = context_.Checked().messages; i < messages.size(); ++i)
        note(context_.MessageLine(i), QStringLiteral("every message checked"),
             Quoted(messages[i].text) + " shown and not checked");
    const auto& questions = context_.Robot().Questions();
    for (size_t i = context_.Checked().questions; i < questions.size(); ++i)
        note(context_.QuestionLine(i), QStringLiteral("every question checked"),
             Quoted(questions[i].text) + " asked and not checked");
    const auto& answers = context_.AnswerLines();
    // Answers are matched to questions by position: with 3 scripted and 2 asked, answers[2] is the
    // line of the first one left over.
    if (answers.size() > questions.size())
        note(answers[questions.size()], QStringLiteral("every scripted answer used"),
             QStringLiteral("no question left to answer"));
    const auto& picks = context_.PickLines();
    const size_t lists = context_.Robot().PickLists().size();
    if (picks.size() > lists)
        note(picks[lists], QStringLiteral("every scripted pick used"),
             QStringLiteral("no search list left to pick from"));
    for (int line : context_.UnusedHookLines())
        note(line, QStringLiteral("the call to come"), QStringLiteral("it never came"));
    for (const TBlock& block : blocks_)
        if (!block.ran)
            note(block.line, QStringLiteral("modal form %1 to open").arg(block.formClass),
                 QStringLiteral("it never opened"));
    failure_ = first;
}
