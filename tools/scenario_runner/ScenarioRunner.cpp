/*
 * Turns one scenario's path into an exit code. The text is parsed before anything is built, so a
 * malformed scenario starts no server; the statements then go to an executor working in a world
 * that lives only for that run. A failed expectation comes back as a value, while a skip or a
 * world that cannot be built arrives as an exception, and each of these ends in its own code and a
 * line on standard error.
 */
#include "ScenarioRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <exception>
#include <stdexcept>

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

// Included files are named relative to the scenario's folder.
TScenarioFileReader IncludeReader(const QString& path) {
    // The folder is held by value, since the parser calls the reader after this function has
    // returned.
    return [folder = QFileInfo(path).absoluteDir()](const QString& name) {
        QFile included(folder.filePath(name));
        if (!included.open(QIODevice::ReadOnly))
            throw std::runtime_error(included.errorString().toStdString());
        return QString::fromUtf8(included.readAll());
    };
}

// The package's built-in forms unless the scenario asks for the resource module shipped beside
// the package ("resources shipped").
TPackageFolder::TResources ResourcesOf(const std::vector<TScenarioStatement>& statements) {
    // Only the top level is searched, not the bodies of modal blocks; any word other than
    // "shipped" leaves the built-in forms.
    for (const TScenarioStatement& s : statements)
        if (s.kind == QLatin1String("resources") &&
            s.args.value(0).toString() == QLatin1String("shipped"))
            return TPackageFolder::TResources::Shipped;
    return TPackageFolder::TResources::BuiltIn;
}

int RunParsed(const QString& path, const std::vector<TScenarioStatement>& statements) {
    // Declared outside the try block so that it outlives the world, which is torn down before the
    // result is reported.
    std::optional<TScenarioFailure> failure;
    try {
        TScenarioWorld world(QDir(QCoreApplication::applicationDirPath()).filePath(kPackageFile),
                             ResourcesOf(statements));
        TScenarioExecutor executor(world.Context());
        failure = executor.Run(statements);
    } catch (const EScenarioSkipped& skipped) {
        Report(QStringLiteral("%1: skipped: %2").arg(path, skipped.Why()));
        return Skipped;
    } catch (const std::exception& error) {
        return CannotRunScenario(path, QString::fromUtf8(error.what()));
    }
    if (failure) {
        const QString where = failure->file.isEmpty() ? QString() : "in " + failure->file + ": ";
        // The last three texts go in with one arg call, which fills them in a single pass, so a
        // "%4" inside an expected text is not taken for a place marker.
        Report(QStringLiteral("%1:%2: %3expected %4, saw %5")
                   .arg(path)
                   .arg(failure->line)
                   .arg(where, failure->expected, failure->saw));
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
        statements = ParseScenario(QString::fromUtf8(file.readAll()), IncludeReader(path));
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
