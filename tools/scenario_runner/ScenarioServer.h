// The real application server for one scenario: kov_appserver, found beside the runner's own
// executable, on a free loopback port over the scenario's SQLite file, stopped with SIGTERM. Its
// log goes to a file beside the database, so that no pipe fills while the scenario runs.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TScenarioServer {
public:
    TScenarioServer(QString databasePath, QString logPath);
    ~TScenarioServer();
    TScenarioServer(const TScenarioServer&) = delete;
    TScenarioServer& operator=(const TScenarioServer&) = delete;

    // Starts the server (creating the schema when missing) and waits until it reports its port;
    // raises std::runtime_error with the server's own words when it does not come up. A server
    // that runs already is left alone.
    void Start();
    // SIGTERM, then waits for the server to end; harmless when it is not running.
    void Stop();
    // A stop, then a start on the port the server had, as a service manager restarts it.
    void Restart();
    // Restarts the server on its port with the test build's option that makes it exit right after
    // its Nth commit, before it answers. The first connect after this reaches that server; at
    // every later one, the runner waits for it to end and starts it again on its port without the
    // option, as a service manager would.
    static constexpr char kExitAfterCommitOption[] = "--test-exit-after-commit";
    void RestartToExitAfterCommit(int commits);
    // Whether the server program lists that option in its --help.
    bool HasOption(const QString& option) const;
    // The port for a connect that is about to be made (see RestartToExitAfterCommit).
    int PortForConnect();
    bool Running() const { return process_.state() == QProcess::Running; }
    // The port of the running server; the last one it had once stopped.
    int Port() const { return port_; }

private:
    void Launch(int port, const QStringList& extra = {});
    void WaitForPort(qint64 logOffset);
    QByteArray LogSince(qint64 offset) const;

    QString databasePath_;
    QString logPath_;
    QProcess process_;
    int port_ = 0;
    // While the server runs with the exit option: connects still to be let through to it.
    int connectsBeforeExit_ = -1;
};
