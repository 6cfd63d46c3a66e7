// The one launcher of the real kov_appserver binary in tests: started with the test's arguments
// on a loopback port and waited for until it listens. TTestServer builds on it with a fresh
// database; tests of the server's own options and failures use it directly.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TServerProcess {
public:
    // Starts the server with `arguments` plus --port `port` (0: a free one) and waits for its
    // "listening on" line. Listening() stays false when it ended or named no port in time.
    // With a `wrapper` (a program and its arguments, such as a small disk's), the server's command
    // line is appended to it and run through it.
    explicit TServerProcess(const QStringList& arguments, quint16 port = 0,
                            const QStringList& wrapper = {});
    // Kills a server still running.
    ~TServerProcess();
    TServerProcess(const TServerProcess&) = delete;
    TServerProcess& operator=(const TServerProcess&) = delete;

    bool Listening() const { return port_ != 0; }
    quint16 Port() const { return port_; }
    // The HTTP port, from the "http listening on" line (the server must have --http-listen);
    // 0 when the line did not come.
    quint16 HttpPort();
    qint64 Pid() const { return process_.processId(); }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Everything the server wrote on stderr and stdout so far.
    QString Log();
    // True once the log holds `text`, waiting for it at most `timeoutMs`.
    bool WaitForLog(const QString& text, int timeoutMs = 5000);

    // SIGKILL, then waits for the end.
    void Kill();
    // SIGTERM.
    void RequestStop() { process_.terminate(); }
    // Waits for the exit; false when it did not exit in time or crashed.
    bool WaitForExit(int* exitCode = nullptr, int timeoutMs = 20000);
    bool Terminate(int* exitCode = nullptr) {
        RequestStop();
        return WaitForExit(exitCode);
    }
    // SIGSTOP, returning once the process is stopped; SIGCONT.
    void Pause();
    void Resume();

private:
    void Collect(int timeoutMs);

    // The log goes to a file: a pipe that the test does not drain while it waits on a socket would
    // fill up and stop the server inside its logging.
    QTemporaryDir logFolder_;
    QProcess process_;
    QByteArray log_;
    quint16 port_ = 0;
};
