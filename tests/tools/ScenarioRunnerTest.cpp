// The runner run as a program on scenarios that must not pass: each must end with its exit code
// and a report naming the line and what was expected and seen there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <ostream>

#include "ScenarioExecutor.h"

namespace {

struct TRun {
    int exitCode = -1;
    QString report;
};

TRun RunScenario(const QString& path) {
    QProcess runner;
    runner.start(QStringLiteral(KOV_SCENARIO_BIN), {path});
    if (!runner.waitForFinished(120000)) return {};
    return {runner.exitCode(), QString::fromUtf8(runner.readAllStandardError()).trimmed()};
}

QString ScenarioPath(const char* name) {
    return QDir(QStringLiteral(KOV_TOOLS_SCENARIOS)).filePath(name);
}

struct TCase {
    const char* file;
    int exitCode;
    // The report after "FILE:".
    const char* report;
};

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
    {"unknown_name.scenario", 1, "3: expected a component named sbtNaoExiste, saw none"},
    {"no_screen.scenario", 1, "2: expected the screen to be open, saw no screen"},
    {"malformed.scenario", 2,
     "3: malformed scenario: today: expected a date (YYYY-MM-DD), saw 2019-02-30"},
    {"missing.scenario", 3, " cannot run: No such file or directory"},
};

// Test names carry the case; the value printed is its name too.
void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.file;
}

class ScenarioRunnerReports : public testing::TestWithParam<TCase> {};

TEST_P(ScenarioRunnerReports, ExitCodeAndLine) {
    const QString path = ScenarioPath(GetParam().file);
    const TRun run = RunScenario(path);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.report.toStdString(),
              (path + ':' + QString::fromUtf8(GetParam().report)).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioRunnerReports, testing::ValuesIn(kCases), [](const auto& info) {
        return QString::fromLatin1(info.param.file).section('.', 0, 0).toStdString();
    });

// Every statement the grammar knows has a step that carries it out.
TEST(ScenarioExecutor, EveryStatementKindHasAStep) {
    EXPECT_EQ(TScenarioExecutor::KindsWithoutStep().join(", ").toStdString(), "");
}

}  // namespace
