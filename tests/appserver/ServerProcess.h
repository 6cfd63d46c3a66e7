// The real kov_appserver binary, started on a free loopback port for one test.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kov::appserver::test {

class ServerProcess {
public:
    // Starts the server with `arguments` plus --port 0 and waits for its "listening on" line.
    explicit ServerProcess(const QStringList& arguments);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // The HTTP port, from the "http listening on" line (the server must have --http-listen);
    // 0 when the line did not come.
    quint16 httpPort();
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Everything the server wrote on stderr and stdout so far.
    QString log();
    // True once the log holds `text`, waiting for it at most `timeoutMs`.
    bool waitForLog(const QString& text, int timeoutMs = 5000);

    // Sends SIGKILL.
    void kill() { m_process.kill(); }
    // Sends SIGTERM.
    void requestStop() { m_process.terminate(); }
    // Waits for the exit; false when it did not exit in time or crashed.
    bool waitForExit(int* exitCode);
    bool terminate(int* exitCode) {
        requestStop();
        return waitForExit(exitCode);
    }

private:
    void collect(int timeoutMs);

    // The log goes to a file: a pipe that the test does not drain while it waits on a socket would
    // fill up and stop the server inside its logging.
    QTemporaryDir m_logFolder;
    QProcess m_process;
    QByteArray m_log;
    quint16 m_port = 0;
};

}  // namespace kov::appserver::test
