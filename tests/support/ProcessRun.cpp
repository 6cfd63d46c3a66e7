/*
 * Runs a child process synchronously and folds a crash, a timeout and a failed start into the one
 * exit code -1.
 */
#include "ProcessRun.h"

#include <QProcess>

TProcessRun RunProcessToEnd(const QString& program, const QStringList& arguments,
                            const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool ended = process.waitForFinished(60000);
    if (!ended) {
        process.kill();
        // Waits for the killed child to be gone, so the output read below is complete.
        process.waitForFinished();
    }
    const bool normal = ended && process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
