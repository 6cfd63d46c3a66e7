// Starts kov_appserver with --create-schema on the test's own database.
#include "ServerTest.h"

#include <QFile>
#include <QJsonDocument>

#include "TestRequests.h"

namespace kov::appserver::test {

void ServerTest::startServer(TestBackend backend, const QStringList& extraArguments) {
    QString skipReason;
    m_database = TestDatabase::create(backend, &skipReason);
    // The skip only returns from this function, with m_server still null. Called from SetUp(), it
    // also keeps GoogleTest from running the test body.
    if (!m_database) GTEST_SKIP() << skipReason.toStdString();
    m_server = std::make_unique<TServerProcess>(databaseArguments()
                                                << "--create-schema" << extraArguments);
    ASSERT_TRUE(m_server->Listening()) << m_server->Log().toStdString();
}

QStringList ServerTest::databaseArguments() const {
    return {"--database", m_database->uri(), "--threads", "4"};
}

// The whole status object is compared, so an extra member fails as well as a missing "ok". A
// failure returns from here only; the calling test goes on.
void ServerTest::save(const QJsonArray& changes) {
    RpcClient client(port());
    const QJsonObject result = client.call(qualified("SetFeriOper"), {changeLog(changes)});
    ASSERT_EQ(result.value("status"), QJsonObject({{"ok", true}}))
        << QJsonDocument(result).toJson().toStdString();
}

// The sanitizer reads ASAN_OPTIONS when a process starts, so this reaches child processes, not the
// running test. Existing options are kept in front, and the contains() check stops repeated calls
// from growing the variable.
void keepSanitizerQuarantineSmall() {
    static const QByteArray options =
        "quarantine_size_mb=4:allocator_release_to_os_interval_ms=100";
    const QByteArray now = qgetenv("ASAN_OPTIONS");
    if (!now.contains(options)) qputenv("ASAN_OPTIONS", now + ":" + options);
}

bool writeTokenFile(const QString& path, const QString& token,
                    QFileDevice::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(token.toUtf8() + '\n');
    file.close();
    // Permissions are set last, after the content is written and the file closed, so a mode
    // without write access can be asked for too.
    return file.setPermissions(permissions);
}

std::string backendName(TestBackend backend) {
    return backend == TestBackend::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace kov::appserver::test
