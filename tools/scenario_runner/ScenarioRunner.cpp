#include "ScenarioRunner.h"

#include <QFile>
#include <QTextStream>
#include <exception>

#include "ScenarioExecutor.h"
#include "ScenarioFailure.h"
#include "ScenarioParser.h"
#include "ScenarioSyntaxError.h"
#include "ScenarioWorld.h"

namespace ScenarioRunner {

namespace {

const QString kPackageFile = QStringLiteral("Pkg_KOV13000.so");

void Report(const QString& line) {
    QTextStream(stderr) << line << Qt::endl;
}

int CannotRunScenario(const QString& path, const QString& why) {
    Report(QStringLiteral("%1: cannot run: %2").arg(path, why));
    return CannotRun;
}

int RunParsed(const QString& path, const std::vector<TScenarioStatement>& statements) {
    std::optional<TScenarioFailure> failure;
    try {
        TScenarioWorld world(kPackageFile);
        TScenarioExecutor executor(world.Context());
        failure = executor.Run(statements);
    } catch (const EScenarioSkipped& skipped) {
        Report(QStringLiteral("%1: skipped: %2").arg(path, skipped.Why()));
        return Skipped;
    } catch (const std::exception& error) {
        return CannotRunScenario(path, QString::fromUtf8(error.what()));
    }
    if (failure) {
        Report(QStringLiteral("%1:%2: expected %3, saw %4")
                   .arg(path)
                   .arg(failure->line)
                   .arg(failure->expected, failure->saw));
        return Failed;
    }
    QTextStream(stdout) << path << ": passed" << Qt::endl;
    return Passed;
}

}  // namespace

int Run(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return CannotRunScenario(path, file.errorString());
    std::vector<TScenarioStatement> statements;
    try {
        statements = ParseScenario(QString::fromUtf8(file.readAll()));
    } catch (const EScenarioSyntax& error) {
        Report(QStringLiteral("%1:%2: malformed scenario: %3")
                   .arg(path)
                   .arg(error.Line())
                   .arg(error.Message()));
        return Malformed;
    }
    return RunParsed(path, statements);
}

}  // namespace ScenarioRunner
