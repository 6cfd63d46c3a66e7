// The runner run as a program on scenarios that must not pass: each must end with its exit code
// and a report naming the line and what was expected and seen there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

#include "ScenarioExecutor.h"

namespace {

// The default exit code of -1 marks a run that gave no result. No table expects it, so such a run
// fails the comparison of exit codes.
struct TRun {
    int exitCode = -1;
    QString report;
};

// Runs the program on one file, waits for its end and returns the exit code with what it wrote to
// standard error. Standard output is not looked at.
TRun RunScenario(const QString& path) {
    QProcess runner;
    // The path is passed as one element of an argument list, with no shell between, so blanks in a
    // folder name need no quoting.
    runner.start(QStringLiteral(KOV_SCENARIO_BIN), {path});
    // The limit is in milliseconds, two minutes in all. The wait also returns false when the
    // program could not be started. Either way the default TRun goes back, and the QProcess
    // destructor ends a runner that is still going.
    if (!runner.waitForFinished(120000)) return {};
    // Trimming removes the line feed after the report, so the expected texts are written without
    // one.
    return {runner.exitCode(), QString::fromUtf8(runner.readAllStandardError()).trimmed()};
}

// Only joins folder and name and does not look whether the file exists; the `missing.scenario` row
// depends on that, since the runner itself must meet the absent file.
QString ScenarioPath(const char* name) {
    return QDir(QStringLiteral(KOV_TOOLS_SCENARIOS)).filePath(name);
}

struct TCase {
    const char* file;
    // As the rows show: 1 for an expectation that was not met, 2 for a malformed scenario, 3 for
    // one that could not be run at all.
    int exitCode;
    // The report after "FILE:".
    const char* report;
};

// A report normally goes on with the line number, as in `FILE:5: expected ...`. The row for the
// missing file has no line to name, so its text starts with a blank and reads `FILE: cannot run:
// ...`. The include row gives the scenario's own line first and then the place in the fixture.
const TCase kCases[] = {
    {"wrong_caption.scenario", 1,
     "5: expected caption of frmCalendOper \"Calendário errado\", saw \"Calendário de Dias não "
     "Úteis por Operador\""},
    {"wrong_flag.scenario", 1, "3: expected boStCriado true, saw false"},
    {"second_instance.scenario", 1, "5: expected screen instance 2, saw 1"},
    {"modal_never_opened.scenario", 1,
     "3: expected modal form TfrmDescOper to open, saw it never opened"},
    {"unused_answer.scenario", 1,
     "3: expected every scripted answer used, saw no question left to answer"},
    {"failure_in_modal.scenario", 1, "9: expected text of edtDsFeriado \"Páscoa\", saw \"Natal\""},
    {"unchecked_message.scenario", 1,
     "9: expected every message checked, saw \"Operador não cadastrado.\" shown and not checked"},
    {"unknown_name.scenario", 1, "3: expected a component named sbtNaoExiste, saw none"},
    {"no_screen.scenario", 1, "2: expected the screen to be open, saw no screen"},
    {"wrong_history.scenario", 1,
     "12: expected history of 000000000001 \"2019-12-25 | inclusão |  | Natal | 000000000009\", "
     "saw \"2019-12-25 | inclusão |  | Natal | 000000000001\""},
    {"malformed.scenario", 2,
     "3: malformed scenario: today: expected a date (YYYY-MM-DD), saw 2019-02-30"},
    {"restart_without_reconnect.scenario", 1, "12: expected enabled sbtExcluir true, saw false"},
    {"missing.scenario", 3, " cannot run: No such file or directory"},
    {"include_failure.scenario", 1,
     "3: in include_failure.fixture:3: expected boStCriado false, saw true"},
};

// Test names carry the case; the value printed is its name too.
void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.file;
}

class ScenarioRunnerReports : public testing::TestWithParam<TCase> {};

// The same path string is handed to the runner and put before the expected report, because the
// runner names the file as it was given. The whole of standard error is compared, so one extra
// line of output there fails the test too.
TEST_P(ScenarioRunnerReports, ExitCodeAndLine) {
    const QString path = ScenarioPath(GetParam().file);
    const TRun run = RunScenario(path);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.report.toStdString(),
              (path + ':' + QString::fromUtf8(GetParam().report)).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioRunnerReports, testing::ValuesIn(kCases), [](const auto& info) {
        // Test names may not contain a dot, so the text before the first one is taken:
        // `wrong_flag.scenario` becomes `wrong_flag`. File names in the table must therefore
        // differ before their first dot.
        return QString::fromLatin1(info.param.file).section('.', 0, 0).toStdString();
    });

// One wrong expectation after a fixed opening, for each kind of check: the report says what was
// expected and what was there, in the scenario's own notation.
const char kOpening[] =
    "operator 000000000001 \"Administrador do Sistema\"\n"
    "day 000000000001 2019-12-25 \"Natal\"\n"
    "session 000000000001 \"Administrador do Sistema\"\n"
    "today 2019-06-10\n"
    "open\n";
// Tied to kOpening, which has five lines: a line added there makes this 7, and every row that
// counts from it moves along.
constexpr int kFirstLine = 6;

// An aggregate whose last member has a default, so a row whose fault is on its first line leaves
// `line` out.
struct TWrongCase {
    const char* name;
    // Lines after the opening, from line 6.
    const char* lines;
    // The report after "FILE:LINE: expected ".
    const char* report;
    int line = kFirstLine;
};

void PrintTo(const TWrongCase& c, std::ostream* os) {
    *os << c.name;
}

const TWrongCase kWrong[] = {
    {"text", "expect text medCdOperador \"1\"",
     "text of medCdOperador \"1\", saw \"000000000001\""},
    {"caption", "expect caption lbl12 \"Dez\"", "caption of lbl12 \"Dez\", saw \"Dezembro\""},
    {"enabled", "expect enabled sbtIncluir true", "enabled sbtIncluir true, saw false"},
    {"menu_enabled", "expect enabled mnuIncluir true", "enabled mnuIncluir true, saw false"},
    {"visible", "expect visible lbl1 false", "visible lbl1 false, saw true"},
    {"color", "expect color dbc1 clWindow", "color of dbc1 clWindow, saw clBtnFace"},
    {"fontcolor", "expect fontcolor lbl1 0", "font color of lbl1 clBlack, saw clGray"},
    {"focus", "expect focus spcAno", "focus on spcAno, saw medCdOperador"},
    {"selected", "expect selected 3",
     "selected month 3 (inSelectDbc 3, in clWindow: dbc3), saw inSelectDbc 0, in clWindow: none"},
    {"marks", "expect marks dbc12 31 25", "marks of dbc12 25 31, saw none"},
    {"date", "click dbc1 3\nexpect date dbc1 2019-01-01", "date of dbc1 2019-01-01, saw 2019-01-03",
     kFirstLine + 1},
    // A fresh automatic registration dialog: the bar at 0 of its design maximum.
    {"progress",
     "modal TfrmCadAuto\n  expect progress pgbProgresso 0 0\n  click sbtCancel\nend\ncall "
     "CriaCadAuto",
     "progress of pgbProgresso position 0 max 0, saw position 0 max 100", kFirstLine + 1},
    {"not_a_progress_bar", "expect progress spcAno 1 1",
     "spcAno to be a progress bar, saw spcAno of class TSpinEdit"},
    {"message", "expect message error \"x\"", "message error \"x\", saw no message"},
    {"messages", "expect messages \"x\" \"y\"", "messages \"x\" \"y\", saw no message"},
    {"question", "expect question \"x\" \"&Sim\"",
     "question \"x\" with buttons \"&Sim\", saw no question"},
    {"picklist", "expect picklist \"Operador\"",
     "search list \"Operador\" with rows none, saw 0 search lists"},
    {"help", "expect help 12402400", "help topics 12402400, saw none"},
    {"cursor", "expect cursor -11", "cursor -11, saw 0"},
    {"flag", "expect flag inSelectDbc 5", "inSelectDbc 5, saw 0"},
    {"calls", "expect calls none", "calls none, saw GetFeriOper GetFeriOper"},
    {"busy", "expect busy 0 6", "busy 0 6, saw 0 6 6"},
    {"refreshes", "expect refreshes FERIOPER", "refreshes FERIOPER, saw none"},
    {"rows", "expect rows 000000000001 none",
     "rows of 000000000001 none, saw \"2019-12-25 Natal\""},
    {"all_rows", "expect rows all none",
     "rows of every operator none, saw \"000000000001 2019-12-25 Natal\""},
    {"forms", "expect forms TfrmCalendOper 2", "2 forms TfrmCalendOper, saw 1"},
    {"missing_export", "expect flag boNaoExiste true",
     "the package to export boNaoExiste, saw no such export"},
    {"not_a_calendar", "click lbl1 3", "lbl1 to be a calendar, saw lbl1 of class TLabel"},
    // Input to the screen while a modal form is up is refused; the block stops at that line.
    {"robot_refused", "modal TfrmDescOper\n  focus frmCalendOper.spcAno\nend\ndblclick dbc12 25",
     "no robot failure, saw refused: focus spcAno", kFirstLine + 1},
    {"unused_pick", "pick 1", "every scripted pick used, saw no search list left to pick from"},
    {"message_like", "expect message like \"x*\"", "message like \"x*\", saw no message"},
    {"question_type",
     "click dbc12 25\nanswer 2\nclick sbtExcluir\nexpect question warning \"Deseja excluir o dia "
     "não útil do operador?\"",
     "question warning \"Deseja excluir o dia não útil do operador?\", saw confirmation \"Deseja "
     "excluir o dia não útil do operador?\" with buttons \"&Sim\" \"&Não\"",
     kFirstLine + 3},
    {"call_arguments",
     "click dbc12 24\nmark\nclick dbc12 25\nexpect call 1 GetPesqOper 000000000001 2019-12-24",
     "call 1 \"GetPesqOper\" \"000000000001\" \"2019-12-24\", saw \"GetPesqOper\" \"000000000001\" "
     "\"2019-12-25\"",
     kFirstLine + 3},
    {"call_count", "expect count GetFeriOper 1", "1 calls of GetFeriOper, saw 2"},
    {"reference_instance", "expect instance frmDescOper 1", "frmDescOper instance 1, saw no form"},
    {"catalogue",
     "expect catalogue msgPadrao Excl_compras \"Deseja excluir o feriado de compras?\"",
     "row Excl_compras of msgPadrao \"Deseja excluir o feriado de compras?\", saw \"Deseja excluir "
     "o feriado de compras? \""},
    {"currentday", "expect currentday dbc1 true", "current day shown by dbc1 true, saw false"},
    {"dataset", "expect dataset cdsFeriOper browse 1",
     "cdsFeriOper browse with 1 rows, saw inactive with 0 rows"},
    {"columns", "expect columns \"Código\"", "search list columns \"Código\", saw no search list"},
    {"opens", "mark\nexpect opens qryOperador 1", "qryOperador opened 1 times, saw 0",
     kFirstLine + 1},
    {"cursors", "expect cursors none", "cursors none, saw -11 0"},
    {"activate", "activate frmScenarioMain\nexpect active frmCalendOper",
     "active form frmCalendOper, saw frmScenarioMain of class TfrmScenarioMain", kFirstLine + 1},
    {"before_call_unused", "before call SetFeriOper sql \"SELECT 1\"",
     "the call to come, saw it never came"},
    {"before_call_failing_sql", "before call GetFeriOper sql \"NOT SQL\"\nclick dbc12 25",
     "the action before the call to run, saw NOT SQL: near \"NOT\": syntax error Unable to execute "
     "statement",
     kFirstLine + 1},
    {"before_call_server_start", "before call GetFeriOper server start",
     "server stop, saw server start"},
};

class ScenarioRunnerWrongExpectation : public testing::TestWithParam<TWrongCase> {};

// Builds a scenario from the common opening and the row's lines, runs it, and compares the
// complete report. The opening itself has to succeed, since a fault there would be reported with a
// line below 6.
TEST_P(ScenarioRunnerWrongExpectation, ReportsWhatItSaw) {
    // Each test gets a folder of its own, so the fixed file name does not clash when tests run
    // side by side. The folder and the scenario go away when `dir` is destroyed, which is after
    // the runner has ended.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wrong.scenario"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The opening is wrapped in a QByteArray because two character arrays cannot be joined with a
    // plus. The bytes are written as they stand, so accented texts reach the runner in UTF-8.
    file.write(QByteArray(kOpening) + GetParam().lines + '\n');
    // Closing writes out what QFile still holds in its buffer. Without it the runner, a separate
    // process, could read an empty or cut-off file.
    file.close();
    const TRun run = RunScenario(path);
    // Every row is a well-formed scenario with an unmet expectation, so the code is the same for
    // all; a 2 here would mean that the row's own lines do not parse.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.report.toStdString(), QStringLiteral("%1:%2: expected %3")
                                            .arg(path)
                                            .arg(GetParam().line)
                                            .arg(QString::fromUtf8(GetParam().report))
                                            .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioRunnerWrongExpectation, testing::ValuesIn(kWrong),
                         [](const auto& info) { return std::string(info.param.name); });

// Every statement the grammar knows has a step that carries it out.
TEST(ScenarioExecutor, EveryStatementKindHasAStep) {
    // Joining the kinds into one text makes a failure print the names that lack a step, where a
    // check for an empty list would say only that there are some.
    EXPECT_EQ(TScenarioExecutor::KindsWithoutStep().join(", ").toStdString(), "");
}

}  // namespace
