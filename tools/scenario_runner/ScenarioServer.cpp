/*
 * Runs the server as a child process and learns its port by reading its log. Launch starts the
 * process and returns only once the port is known; Start, Restart and RestartToExitAfterCommit all
 * go through it. The port is kept after a stop, so that a restart can ask for the same one.
 * PortForConnect counts connects to decide when a server due to exit must be replaced.
 */
#include "ScenarioServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <stdexcept>

namespace {

constexpr int kStartMs = 10000;
constexpr int kReportMs = 20000;
constexpr int kStopMs = 20000;
constexpr int kPollMs = 20;

QString ServerProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kov_appserver"));
}

[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

}  // namespace

TScenarioServer::TScenarioServer(QString databasePath, QString logPath)
    : databasePath_(std::move(databasePath)), logPath_(std::move(logPath)) {
    process_.setStandardOutputFile(QProcess::nullDevice());
    // Appending keeps the output of earlier launches, so one log covers all restarts.
    process_.setStandardErrorFile(logPath_, QIODevice::Append);
}

TScenarioServer::~TScenarioServer() {
    Stop();
}

void TScenarioServer::Start() {
    // Port 0 leaves the choice of a free port to the system.
    if (!Running()) Launch(0);
}

void TScenarioServer::Restart() {
    Stop();
    Launch(port_);
}

void TScenarioServer::RestartToExitAfterCommit(int commits) {
    Stop();
    Launch(port_, {QString::fromLatin1(kExitAfterCommitOption), QString::number(commits)});
    // Goes from 1 to 0 at the first connect, which reaches this server. The second finds 0, sets
    // -1, waits for the exit and relaunches; from then on the port is simply returned.
    connectsBeforeExit_ = 1;
}

bool TScenarioServer::HasOption(const QString& option) const {
    QProcess help;
    help.start(ServerProgram(), {QStringLiteral("--help")});
    help.waitForFinished(kStartMs);
    return QString::fromUtf8(help.readAllStandardOutput()).contains(option);
}

int TScenarioServer::PortForConnect() {
    if (connectsBeforeExit_ > 0) {
        --connectsBeforeExit_;
    } else if (connectsBeforeExit_ == 0) {
        connectsBeforeExit_ = -1;
        // The exit may already have been seen while the client waited for its answer, and then
        // waitForFinished() has nothing left to wait for.
        process_.waitForFinished(kStopMs);
        if (!Running()) Launch(port_);
    }
    return port_;
}

void TScenarioServer::Launch(int port, const QStringList& extra) {
    // Taken before the start, so that the "listening on" line of an earlier launch is not mistaken
    // for this one's.
    const qint64 offset = QFileInfo(logPath_).size();
    process_.start(
        ServerProgram(),
        QStringList{QStringLiteral("--port"), QString::number(port), QStringLiteral("--database"),
                    "sqlite:" + databasePath_, QStringLiteral("--create-schema")} +
            extra);
    if (!process_.waitForStarted(kStartMs))
        Fail(QStringLiteral("%1 did not start: %2").arg(ServerProgram(), process_.errorString()));
    WaitForPort(offset);
}

QByteArray TScenarioServer::LogSince(qint64 offset) const {
    QFile log(logPath_);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(offset)) return {};
    return log.readAll();
}

void TScenarioServer::WaitForPort(qint64 logOffset) {
    static const QRegularExpression listening(QStringLiteral("listening on [^\\s:]+:(\\d+)"));
    QDeadlineTimer deadline(kReportMs);
    while (!deadline.hasExpired()) {
        const auto match = listening.match(QString::fromUtf8(LogSince(logOffset)));
        if (match.hasMatch()) {
            port_ = match.captured(1).toInt();
            return;
        }
        // The wait doubles as the pause between polls: it returns false after kPollMs while the
        // server lives, and true once it has ended, when more polling is pointless.
        if (!Running() || process_.waitForFinished(kPollMs)) break;
    }
    Fail("kov_appserver did not report its port: " + QString::fromUtf8(LogSince(logOffset)));
}

void TScenarioServer::Stop() {
    if (!Running()) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    // A server that ignores SIGTERM for kStopMs is killed, then waited for again.
    if (!process_.waitForFinished(kStopMs)) {
        process_.kill();
        process_.waitForFinished(kStopMs);
    }
}
