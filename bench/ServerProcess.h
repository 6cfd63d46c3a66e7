// The real application server, kov_appserver, on a free loopback port over the run's database.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

namespace kov::bench {

class ServerProcess {
public:
    enum class Schema { Create, Expect };

    // Starts the server and waits until it listens; throws std::runtime_error when it does not.
    ServerProcess(const QString& databaseUri, Schema schema);
    // Stops it as an operator would (SIGTERM), so that it closes its database cleanly.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    // The HTTP port (health, metrics, calendar feeds), on a free loopback port too.
    int httpPort() const { return m_httpPort; }

private:
    QTemporaryFile m_logFile;
    QProcess m_process;
    QByteArray m_log;
    int m_port = 0;
    int m_httpPort = 0;
};

}  // namespace kov::bench
