/*
 * Starts the server as a child process and finds both its ports by polling the log file it writes,
 * since with port 0 the numbers are known only after it has bound them. The constructor returns
 * once both are read, and the destructor ends the process.
 */
#include "ServerProcess.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace kov::bench {

ServerProcess::ServerProcess(const QString& databaseUri, Schema schema) {
    // Hundreds of connections write more log lines than a pipe holds, and a server whose pipe
    // is full stops: the log goes to a file.
    QStringList arguments{QStringLiteral("--port"),
                          QStringLiteral("0"),
                          QStringLiteral("--database"),
                          databaseUri,
                          QStringLiteral("--max-connections"),
                          QStringLiteral("256"),
                          QStringLiteral("--http-listen"),
                          QStringLiteral("127.0.0.1:0")};
    if (schema == Schema::Create) arguments << QStringLiteral("--create-schema");
    // The file gets its name on opening, so this comes before fileName().
    m_logFile.open();
    m_process.setStandardErrorFile(m_logFile.fileName());
    m_process.start(QStringLiteral(KOV_APPSERVER_BIN), arguments);
    // The documented way to learn the port chosen for --port 0.
    static const QRegularExpression listening(QStringLiteral("(?<!http )listening on \\S+:(\\d+)"));
    // The text of the plain pattern also occurs inside the HTTP line, hence its lookbehind:
    // without it the HTTP port could be taken for the RPC port.
    static const QRegularExpression http(QStringLiteral("http listening on \\S+:(\\d+)"));
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        // Serves as the pause between two looks at the log, and ends early when the server exits.
        m_process.waitForFinished(50);
        m_logFile.seek(0);
        m_log = m_logFile.readAll();
        const QString log = QString::fromUtf8(m_log);
        const QRegularExpressionMatch match = listening.match(log);
        const QRegularExpressionMatch httpMatch = http.match(log);
        if (match.hasMatch() && httpMatch.hasMatch()) {
            m_port = match.captured(1).toInt();
            m_httpPort = httpMatch.captured(1).toInt();
            return;
        }
    }
    // A constructor that throws gets no destructor call, so the child is ended here.
    m_process.kill();
    m_process.waitForFinished(5000);
    throw std::runtime_error("kov_appserver did not start: " + m_log.toStdString());
}

ServerProcess::~ServerProcess() {
    if (m_process.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(20000)) m_process.kill();
    m_process.waitForFinished(5000);
}

}  // namespace kov::bench
