// --demo-data on both databases: loaded into an empty database, and again into one that holds only
// the demo's rows; refused, with nothing written, by a database that holds an operator or a day of
// its own, also when a settings file is what names that database.
#include <QDir>
#include <QTemporaryDir>

#include "OwnerOnlyFile.h"
#include "ServerRun.h"
#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

class DemoDataGuardTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    int count(const char* table) {
        return database().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // kov_appserver started with a user's settings file naming this test's database, as the
    // installed /etc/kov13000/kov_appserver.conf names the production one.
    ServerRun runWithSettingsFile(const QStringList& arguments) {
        EXPECT_TRUE(QDir(m_configHome.path()).mkpath("kov13000"));
        EXPECT_TRUE(WriteOwnerOnlyFile(
            m_configHome.filePath("kov13000/kov_appserver.conf"),
            QStringLiteral("database = %1\nport = 0\n").arg(database().uri()).toUtf8()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configHome.path());
        return runServerToEnd(arguments, environment);
    }

    QTemporaryDir m_configHome;
};

TEST_P(DemoDataGuardTest, IsLoadedIntoAnEmptyDatabaseAndAgainWhereOnlyTheDemosRowsAre) {
    startServer(GetParam(), {"--demo-data"});
    if (IsSkipped() || HasFatalFailure()) return;
    const int operators = count("OPERADOR");
    const QStringList days = database().rows();
    EXPECT_EQ(operators, 6);
    EXPECT_FALSE(days.isEmpty());
    TServerProcess again(databaseArguments() << "--demo-data");
    ASSERT_TRUE(again.Listening()) << again.Log().toStdString();
    EXPECT_EQ(count("OPERADOR"), operators);
    EXPECT_EQ(database().rows(), days);
}

TEST_P(DemoDataGuardTest, IsRefusedByADatabaseWithRowsOfItsOwnAndWritesNothing) {
    struct Case {
        const char* name;
        const char* ownRow;  // SQL that gives the database a row of its own
    };
    const Case cases[] = {
        {"an operator of its own",
         "INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, IDOPERATIVO) VALUES "
         "('000000000077', 'Operadora de verdade', 'A')"},
        {"an operator under a demo operator's code",
         "INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, IDOPERATIVO) VALUES "
         "('000000000001', 'Gerente', 'A')"},
        {"a day of its own",
         "INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES "
         "('000000000001', '2021-03-04', 'Dia real')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startServer(GetParam());
        if (IsSkipped() || HasFatalFailure()) return;
        database().exec(c.ownRow);
        const int operators = count("OPERADOR");
        const QStringList days = database().rows();
        const ServerRun run = runWithSettingsFile({"--demo-data"});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("--demo-data recusado")) << run.err.toStdString();
        EXPECT_EQ(count("OPERADOR"), operators);
        EXPECT_EQ(database().rows(), days);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoDataGuardTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

}  // namespace
}  // namespace kov::appserver::test
