// The I/O thread count: without --threads it follows the database's backend (PostgreSQL's
// commits wait on the disk, so it gets more connections); --threads always wins.
#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QThread>

#include "ServerOptions.h"

namespace kov::appserver {
namespace {

// The floor of 2 matters on a single-core machine, where idealThreadCount() gives 1: the expected
// default there is still 2 threads.
const qint64 kProcessors = qMax(2, QThread::idealThreadCount());
// Four threads per processor with a ceiling of 64: 8 processors give 32, while 16 or more all give
// 64.
const qint64 kPostgresThreads = qMin<qint64>(4 * kProcessors, 64);

struct ThreadsCase {
    const char* name;
    QStringList arguments;
    qint64 threads;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure shows the case name
// instead of a dump of the struct.
void PrintTo(const ThreadsCase& input, std::ostream* out) {
    *out << input.name;
}

class ServerOptionsThreadsTest : public testing::TestWithParam<ThreadsCase> {};

TEST_P(ServerOptionsThreadsTest, DefaultFollowsTheBackendAndTheOptionWins) {
    QCommandLineParser parser;
    ServerOptions::describe(parser);
    // parse() reports a bad line by returning false, whereas process() would exit the test
    // program. The first element stands for the program name, which the parser skips.
    ASSERT_TRUE(parser.parse(QStringList{"kov_appserver"} + GetParam().arguments))
        << parser.errorText().toStdString();
    const std::variant<ServerOptions, QString> read = ServerOptions::read(parser);
    // This has to be fatal: std::get on the QString alternative would throw.
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(read));
    EXPECT_EQ(std::get<ServerOptions>(read).threads, GetParam().threads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerOptionsThreadsTest,
    testing::Values(
        ThreadsCase{"DefaultDatabase", {}, kProcessors},
        ThreadsCase{"Sqlite", {"--database", "sqlite:/tmp/x.sqlite"}, kProcessors},
        ThreadsCase{
            "Postgres", {"--database", "postgresql://u@127.0.0.1:5432/db"}, kPostgresThreads},
        ThreadsCase{"PostgresGiven", {"--database", "postgres://u@h/db", "--threads", "3"}, 3},
        ThreadsCase{"SqliteGiven", {"--database", "sqlite:/tmp/x.sqlite", "--threads", "40"}, 40}),
    [](const testing::TestParamInfo<ThreadsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kov::appserver
