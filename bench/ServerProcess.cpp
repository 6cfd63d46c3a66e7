#include "ServerProcess.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace kov::bench {

ServerProcess::ServerProcess(const QString& databaseUri, Schema schema) {
    QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--database"), databaseUri};
    if (schema == Schema::Create) arguments << QStringLiteral("--create-schema");
    m_process.start(QStringLiteral(KOV_APPSERVER_BIN), arguments);
    // The documented way to learn the port chosen for --port 0.
    static const QRegularExpression listening(QStringLiteral("listening on \\S+:(\\d+)"));
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        m_log += m_process.readAllStandardError();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(m_log));
        if (match.hasMatch()) {
            // Later lines (a few per connection) stay in the pipe, which holds far more than a
            // run's handful of connections write.
            m_port = match.captured(1).toInt();
            return;
        }
    }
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
