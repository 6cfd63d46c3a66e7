// Reads the port from the "listening on 127.0.0.1:PORT" log line.
#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace kov::appserver::test {

namespace {

constexpr int kStartTimeoutMs = 15000;

}  // namespace

ServerProcess::ServerProcess(const QStringList& arguments) {
    m_process.setProgram(QStringLiteral(KOV_APPSERVER_PATH));
    // Port 0 makes the system pick a free port, so the number is known only from the log, where
    // the loop below looks for it.
    m_process.setArguments(arguments + QStringList{"--port", "0"});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_logFolder.filePath(QStringLiteral("server.log")));
    m_process.start();
    // Returning here leaves m_port at 0, which isListening() reports as a failed start.
    if (!m_process.waitForStarted(kStartTimeoutMs)) return;
    static const QRegularExpression listening(
        QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Checking the state as well ends the wait as soon as the server exits, so a refused start
    // does not cost the full 15 seconds.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        collect(100);
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(m_log));
        if (match.hasMatch()) {
            m_port = static_cast<quint16>(match.captured(1).toUInt());
            return;
        }
    }
    // One last read, so that log() can show why the start failed or timed out.
    collect(0);
}

ServerProcess::~ServerProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Returns 0 if the line does not appear within the default wait of waitForLog().
quint16 ServerProcess::httpPort() {
    static const QRegularExpression listening(
        QStringLiteral("http listening on 127\\.0\\.0\\.1:(\\d+)"));
    if (!waitForLog(QStringLiteral("http listening on"))) return 0;
    return static_cast<quint16>(listening.match(log()).captured(1).toUInt());
}

QString ServerProcess::log() {
    collect(0);
    return QString::fromUtf8(m_log);
}

// The log is read before the state is checked, so text left by a server that has already exited
// still counts.
bool ServerProcess::waitForLog(const QString& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!log().contains(text)) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running) return false;
        collect(50);
    }
    return true;
}

bool ServerProcess::waitForExit(int* exitCode) {
    // waitForFinished() returns false for a process that has already ended, so that state is
    // tested first.
    const bool exited =
        m_process.state() == QProcess::NotRunning || m_process.waitForFinished(15000);
    collect(0);
    *exitCode = m_process.exitCode();
    return exited && m_process.exitStatus() == QProcess::NormalExit;
}

// Waiting for the exit serves as a sleep that ends early when the server does, and it lets
// QProcess notice the exit without an event loop. The whole file is read again each time, so m_log
// is replaced, not appended to; if the file cannot be opened, the previous text stays.
void ServerProcess::collect(int timeoutMs) {
    if (timeoutMs > 0) m_process.waitForFinished(timeoutMs);
    QFile file(m_logFolder.filePath(QStringLiteral("server.log")));
    if (file.open(QIODevice::ReadOnly)) m_log = file.readAll();
}

}  // namespace kov::appserver::test
