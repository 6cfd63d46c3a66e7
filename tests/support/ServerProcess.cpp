// Reads the port from the "listening on ADDRESS:PORT" log line.
#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <csignal>

namespace {

constexpr int kStartTimeoutMs = 20000;

}  // namespace

TServerProcess::TServerProcess(const QStringList& arguments, quint16 port,
                               const QStringList& wrapper) {
    QStringList command = wrapper;
    // The server binary comes after the wrapper's words, so takeFirst() below picks the wrapper's
    // program, or the server itself when there is no wrapper.
    command << QStringLiteral(KOV_APPSERVER_BIN) << arguments << "--port" << QString::number(port);
    process_.setProgram(command.takeFirst());
    process_.setArguments(command);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(logFolder_.filePath(QStringLiteral("server.log")));
    process_.start();
    if (!process_.waitForStarted(kStartTimeoutMs)) return;
    // The lookbehind skips the "http listening on" line, whose port is HttpPort's business. The
    // greedy \S+ runs to the last colon, so "listening on [::1]:5433" gives 5433.
    static const QRegularExpression listening(QStringLiteral("(?<!http )listening on \\S+:(\\d+)"));
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        Collect(100);
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(log_));
        if (match.hasMatch()) {
            port_ = static_cast<quint16>(match.captured(1).toUInt());
            return;
        }
    }
    Collect(0);
}

TServerProcess::~TServerProcess() {
    if (process_.state() != QProcess::NotRunning) Kill();
}

quint16 TServerProcess::HttpPort() {
    static const QRegularExpression listening(QStringLiteral("http listening on \\S+:(\\d+)"));
    // Log() is read again below, so the match sees the text this wait has found.
    if (!WaitForLog(QStringLiteral("http listening on"))) return 0;
    return static_cast<quint16>(listening.match(Log()).captured(1).toUInt());
}

QString TServerProcess::Log() {
    Collect(0);
    return QString::fromUtf8(log_);
}

bool TServerProcess::WaitForLog(const QString& text, int timeoutMs) {
    // The text is looked for before the deadline, so a line already logged counts even with a
    // timeout of 0. A server that has ended cuts the wait short.
    const QDeadlineTimer deadline(timeoutMs);
    while (!Log().contains(text)) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running) return false;
        Collect(50);
    }
    return true;
}

void TServerProcess::Kill() {
    process_.kill();
    process_.waitForFinished(10000);
}

bool TServerProcess::WaitForExit(int* exitCode, int timeoutMs) {
    // waitForFinished returns false for a process that has already ended, hence the look at its
    // state first.
    const bool exited =
        process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
    Collect(0);
    // Set even when the result is false; the code means something only after a normal exit.
    if (exitCode) *exitCode = process_.exitCode();
    return exited && process_.exitStatus() == QProcess::NormalExit;
}

void TServerProcess::Pause() {
    const qint64 pid = process_.processId();
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    // The signal is delivered asynchronously: wait until the kernel reports the process stopped.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            stat.close();
            // The line reads like "4711 (name) T 1 ...". The name may itself hold spaces and
            // parentheses, so the state letter is taken two characters after the last closing one.
            const qsizetype close = line.lastIndexOf(')');
            if (close > 0 && line.mid(close + 2, 1) == "T") return;
        }
        QThread::msleep(5);
    }
}

void TServerProcess::Resume() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

// Waiting on the process serves as the pause between two looks at the log: it ends early when the
// server exits and lets QProcess notice that without an event loop. The file is read whole each
// time, so log_ is replaced, not appended to.
void TServerProcess::Collect(int timeoutMs) {
    if (timeoutMs > 0) process_.waitForFinished(timeoutMs);
    QFile file(logFolder_.filePath(QStringLiteral("server.log")));
    if (file.open(QIODevice::ReadOnly)) log_ = file.readAll();
}
