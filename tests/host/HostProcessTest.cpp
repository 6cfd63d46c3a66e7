// kov_host run as a process, as tools and the run script run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TestServer.h"

namespace {

struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The libraries stay where the build put them, so a host copied elsewhere still starts.
TRun RunHost(const QString& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"),
               QFileInfo(QStringLiteral(KOV_PLATFORM_LIB)).path());
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(HostProcessTest, HeadlessOpenAgainstTheRealServerRunsCleanly) {
    QTemporaryDir dir;
    const QString token = QStringLiteral("segredo-de-teste-81723");
    const QString tokenFile = dir.filePath(QStringLiteral("token"));
    QFile file(tokenFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((token + "\n").toUtf8());
    file.close();
    TTestServer server(TTestServer::Store::SQLite, {QStringLiteral("--token-file"), tokenFile});
    server.AddOperator(QStringLiteral("000000000001"), QStringLiteral("Ana"));

    const TRun run = RunHost(QStringLiteral(KOV_HOST_BIN),
                             {"--headless", "--open", "--porta", QString::number(server.Port()),
                              "--operador", "000000000001", "--token-file",
                              tokenFile, "--banco", "sqlite:" + server.DatabasePath()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.trimmed(), QString());
    EXPECT_FALSE(run.out.contains(token) || run.err.contains(token));
    EXPECT_FALSE(QString::fromUtf8(server.Log()).contains(token));
}

struct OperatorCase {
    const char* name;
    QString code;
    int exitCode;
    QString message;  // on stderr; empty for a clean run
};

void PrintTo(const OperatorCase& c, std::ostream* os) { *os << c.name; }

class HostOperatorTest : public ::testing::TestWithParam<OperatorCase> {};

// The session's operator must be an active operator of the general database; a code typed short
// is taken in its stored form.
TEST_P(HostOperatorTest, TheSessionOperatorIsCheckedInTheGeneralDatabase) {
    TTestServer server;
    server.AddOperator(QStringLiteral("000000000001"), QStringLiteral("Ana"));
    server.AddOperator(QStringLiteral("000000000002"), QStringLiteral("Bruno"), false);
    const TRun run = RunHost(QStringLiteral(KOV_HOST_BIN),
                             {"--headless", "--open", "--porta", QString::number(server.Port()),
                              "--operador", GetParam().code, "--banco", "sqlite:" + server.DatabasePath()});
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.toStdString();
    if (GetParam().message.isEmpty())
        EXPECT_EQ(run.err.trimmed(), QString());
    else
        EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Operators, HostOperatorTest,
    ::testing::Values(
        OperatorCase{"Active", "000000000001", 0, QString()},
        OperatorCase{"TypedShort", "1", 0, QString()},
        OperatorCase{"Inactive", "000000000002", 1,
                     QStringLiteral("O operador 000000000002 não está cadastrado como ativo")},
        OperatorCase{"Unknown", "000000000099", 1,
                     QStringLiteral("O operador 000000000099 não está cadastrado como ativo")},
        OperatorCase{"Missing", "", 1, QStringLiteral("Informe o operador da sessão")}),
    [](const ::testing::TestParamInfo<OperatorCase>& info) { return std::string(info.param.name); });

struct PackageCase {
    const char* name;
    // The file put beside the copied host as Pkg_KOV13000.so; none when empty.
    QString packageSource;
    QString message;
};

void PrintTo(const PackageCase& c, std::ostream* os) {
    *os << c.name;
}

class HostPackageTest : public ::testing::TestWithParam<PackageCase> {};

TEST_P(HostPackageTest, ExitsTwoWithAClearMessage) {
    QTemporaryDir dir;
    const QString host = dir.filePath(QStringLiteral("kov_host"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOV_HOST_BIN), host));
    if (!GetParam().packageSource.isEmpty()) {
        ASSERT_TRUE(QFile::copy(GetParam().packageSource, dir.filePath("Pkg_KOV13000.so")));
    }

    const TRun run = RunHost(host, {"--headless", "--open"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(dir.filePath("Pkg_KOV13000.so"))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Packages, HostPackageTest,
    ::testing::Values(PackageCase{"Missing", QString(),
                                  QStringLiteral("Não foi possível carregar o pacote")},
                      PackageCase{"WithoutIniProc", QStringLiteral(KOV_PACKAGE_WITHOUT_INIPROC),
                                  QStringLiteral("não exporta IniProc")}),
    [](const ::testing::TestParamInfo<PackageCase>& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    QStringList args;
    int exitCode;
    QString output;  // found on stdout for exit 0, on stderr otherwise
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class HostLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(HostLineTest, AnswersTheCommandLine) {
    const TRun run = RunHost(QStringLiteral(KOV_HOST_BIN), GetParam().args);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    const QString& shown = GetParam().exitCode == 0 ? run.out : run.err;
    EXPECT_TRUE(shown.contains(GetParam().output)) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HostLineTest,
    ::testing::Values(
        LineCase{"Help", {"--help"}, 0, QStringLiteral("--token-file ARQUIVO")},
        LineCase{"Version", {"--version"}, 0, QStringLiteral("kov_host 1.0.0\n")},
        LineCase{"ShortVersion", {"-v"}, 0, QStringLiteral("kov_host 1.0.0\n")},
        LineCase{
            "BadPort", {"--headless", "--porta", "abc"}, 1, QStringLiteral("Porta inválida: abc")},
        LineCase{"UnknownOption",
                 {"--headless", "--banco-x"},
                 1,
                 QStringLiteral("Opção desconhecida: --banco-x")},
        LineCase{"GeneralDatabaseMissing",
                 {"--headless", "--banco", "sqlite:/nao/existe.sqlite"},
                 1,
                 QStringLiteral("/nao/existe.sqlite")},
        LineCase{"UnreadableTokenFile",
                 {"--headless", "--token-file", "/nao/existe/token"},
                 1,
                 QStringLiteral("Não foi possível ler o arquivo de token /nao/existe/token")}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
