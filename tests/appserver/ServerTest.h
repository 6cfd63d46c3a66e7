// Base fixture: a fresh database and the real server on it, per test.
#pragma once

#include <gtest/gtest.h>

#include <QFileDevice>
#include <QJsonArray>
#include <QStringList>
#include <memory>

#include "RpcClient.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

namespace kov::appserver::test {

class ServerTest : public testing::Test {
protected:
    // Skips the test when the backend is not available; fails it when the server does not start.
    void startServer(TestBackend backend, const QStringList& extraArguments = {});

    quint16 port() const { return m_server->Port(); }
    TestDatabase& database() { return *m_database; }
    TServerProcess& server() { return *m_server; }

    // The test's database with a few I/O threads: each holds a database connection, and the
    // PostgreSQL suites run several servers at once on one cluster.
    QStringList databaseArguments() const;

    // Applies a change log through the server on a connection of its own and expects success.
    void save(const QJsonArray& changes);

private:
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<TServerProcess> m_server;
};

std::string backendName(TestBackend backend);
// The name of a test instantiated per backend: "Sqlite" or "Postgres".
inline std::string backendParamName(const testing::TestParamInfo<TestBackend>& info) {
    return backendName(info.param);
}

// Under AddressSanitizer, freed memory waits in a quarantine of 256 MiB before it can be reused
// or returned; for the servers started after this call a small one lets the server's own figures
// show in its resident memory. Other builds ignore it.
void keepSanitizerQuarantineSmall();

inline constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Writes `token` and a line end to `path` with those permissions; false when it cannot.
bool writeTokenFile(const QString& path, const QString& token,
                    QFileDevice::Permissions permissions);

}  // namespace kov::appserver::test
