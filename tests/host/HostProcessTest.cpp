// kov_host run as a process, as tools and the run script run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>

#include "OwnerOnlyFile.h"
#include "ProcessRun.h"
#include "QtEnglish.h"
#include "TestServer.h"

namespace {

// The libraries stay where the build put them, so a host copied elsewhere still starts. The
// user's configuration folder is `configHome` (by default an empty one, so that no settings file
// of the machine's user takes part).
TProcessRun RunHost(const QString& program, const QStringList& args,
                    const QString& configHome = {}) {
    // The child starts from a copy of this process's environment, so only the two variables set
    // below differ from what the test itself sees.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // `path()` drops the file name and leaves the folder, so "/b/lib/x.so" would give "/b/lib".
    // `insert` replaces an inherited value instead of adding to it.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"),
               QFileInfo(QStringLiteral(KOV_PLATFORM_LIB)).path());
    // The folder is removed when this function returns, so it has to be declared outside the
    // expression that uses it and stay alive until the process has ended.
    const QTemporaryDir emptyHome;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               configHome.isEmpty() ? emptyHome.path() : configHome);
    return RunProcessToEnd(program, args, env);
}

// Host and server read the same token file, so a clean exit covers the whole way from the command
// line to an open screen. The token must then show up in neither the host's two streams nor the
// server's log.
TEST(HostProcessTest, HeadlessOpenAgainstTheRealServerRunsCleanly) {
    QTemporaryDir dir;
    const QString token = QStringLiteral("segredo-de-teste-81723-0123456789abcdefghijklmnopqrstuv");
    const QString tokenFile = dir.filePath(QStringLiteral("token"));
    // The file ends in a line end but `token` does not, so the searches below look for the bare
    // secret and find it wherever it stands in a line. The file has to exist before the server
    // starts, because the server gets its path as an argument.
    ASSERT_TRUE(WriteOwnerOnlyFile(tokenFile, (token + "\n").toUtf8()));
    TTestServer server(TTestServer::Store::SQLite, {QStringLiteral("--token-file"), tokenFile});
    server.AddOperator(QStringLiteral("000000000001"), QStringLiteral("Ana"));

    const TProcessRun run = RunHost(
        QStringLiteral(KOV_HOST_BIN),
        {"--headless", "--open", "--porta", QString::number(server.Port()), "--operador",
         "000000000001", "--token-file", tokenFile, "--banco", "sqlite:" + server.DatabasePath()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Exit code 0 alone would let a warning pass, so stderr must also be blank once white space is
    // trimmed.
    EXPECT_EQ(run.err.trimmed(), QString());
    EXPECT_FALSE(run.out.contains(token) || run.err.contains(token));
    EXPECT_FALSE(QString::fromUtf8(server.Log()).contains(token));
}

// The screen reports the failed connect and carries on, as it does for a person; the headless run
// still fails, so that a tool or a script sees it.
TEST(HostProcessTest, HeadlessOpenThatCannotConnectExitsOne) {
    // This server only provides a general database with a valid operator. The host gets its
    // database path but not its port, so the operator is no reason to fail and the connection is.
    TTestServer generalDatabase;
    generalDatabase.AddOperator(QStringLiteral("000000000001"), QStringLiteral("Ana"));
    // Listening without a port number makes the system pick a free one. The number must be read
    // before `close()`, since a closed server reports port 0; after it, nothing listens there and
    // the connect is refused.
    QTcpServer nobody;
    ASSERT_TRUE(nobody.listen(QHostAddress::LocalHost));
    const quint16 closedPort = nobody.serverPort();
    nobody.close();

    const TProcessRun run =
        RunHost(QStringLiteral(KOV_HOST_BIN),
                {"--headless", "--open", "--porta", QString::number(closedPort), "--operador",
                 "000000000001", "--banco", "sqlite:" + generalDatabase.DatabasePath()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Não foi possível conectar")))
        << run.err.toStdString();
}

// A settings folder holding kov13000/kov_host.conf with `text`.
class TSettingsHome {
public:
    // Opening a file for writing creates the file but not its folders, hence the `mkpath` first.
    // `file` is closed and flushed when the constructor ends, so a host started afterwards reads
    // the whole text.
    explicit TSettingsHome(const QString& text) {
        QDir(dir_.path()).mkpath(QStringLiteral("kov13000"));
        QFile file(File());
        if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    }
    // This is the value for XDG_CONFIG_HOME, one level above the kov13000 folder; `File()` is the
    // full path, as the host names it in its messages.
    QString Path() const { return dir_.path(); }
    QString File() const { return dir_.filePath(QStringLiteral("kov13000/kov_host.conf")); }

private:
    // The folder is deleted with the object, so a TSettingsHome must outlive the run that reads
    // it.
    QTemporaryDir dir_;
};

// The command line carries only the two commands, so port, operator, database and token can come
// from nowhere but the file. The server was started with a token, so the run also depends on
// `token-file` being read.
TEST(HostSettingsTest, EveryKeyOfTheSettingsFileTakesEffect) {
    QTemporaryDir dir;
    const QString tokenFile = dir.filePath(QStringLiteral("token"));
    ASSERT_TRUE(WriteOwnerOnlyFile(tokenFile,
                                   "segredo-das-configuracoes-0123456789abcdefghijklmnopqrstuv\n"));
    TTestServer server(TTestServer::Store::SQLite, {QStringLiteral("--token-file"), tokenFile});
    server.AddOperator(QStringLiteral("000000000001"), QStringLiteral("Ana"));
    // The port goes in first as %1, then both paths in one call as %2 and %3. Filling the two
    // together keeps a "%3" inside the database path from being taken for a placeholder.
    const TSettingsHome home(QStringLiteral("# todas as chaves\n"
                                            "servidor = 127.0.0.1\n"
                                            "porta = %1\n"
                                            "operador = 000000000001\n"
                                            "banco = sqlite:%2\n"
                                            "token-file = %3\n")
                                 .arg(server.Port())
                                 .arg(server.DatabasePath(), tokenFile));
    const TProcessRun run =
        RunHost(QStringLiteral(KOV_HOST_BIN), {"--headless", "--open"}, home.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.trimmed(), QString());
}

// One row per case: the settings text and the arguments go in, and part of stderr is expected
// back.
struct SettingsCase {
    const char* name;
    QString text;
    QStringList args;
    QString message;  // on stderr, after "FILE, " when it starts with "linha"
};

// GoogleTest finds this overload through the type's namespace and uses it to show the parameter;
// without it a failure would print the struct's raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class HostSettingsErrorTest : public ::testing::TestWithParam<SettingsCase> {};

// Each case fails before any server is needed, so none is started.
TEST_P(HostSettingsErrorTest, ExitsOneNamingTheSetting) {
    const TSettingsHome home(GetParam().text);
    const TProcessRun run = RunHost(QStringLiteral(KOV_HOST_BIN), GetParam().args, home.Path());
    EXPECT_EQ(run.exitCode, 1);
    // The settings folder has a random name, so the table cannot hold the full message. "linha 2:
    // chave desconhecida: porto" becomes "<home>/kov13000/kov_host.conf, linha 2: chave
    // desconhecida: porto"; other messages are searched for as they stand.
    const QString expected = GetParam().message.startsWith(QStringLiteral("linha"))
                                 ? home.File() + ", " + GetParam().message
                                 : GetParam().message;
    EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HostSettingsErrorTest,
    ::testing::Values(SettingsCase{"FileIsRead",
                                   "banco = sqlite:/nao/existe-do-arquivo.sqlite\n",
                                   {"--headless"},
                                   QStringLiteral("/nao/existe-do-arquivo.sqlite")},
                      SettingsCase{"CommandLineWins",
                                   "banco = sqlite:/nao/existe-do-arquivo.sqlite\n",
                                   {"--headless", "--banco", "sqlite:/nao/existe-da-linha.sqlite"},
                                   QStringLiteral("/nao/existe-da-linha.sqlite")},
                      SettingsCase{"UnknownKey",
                                   "porta = 8731\nporto = 1\n",
                                   {"--headless"},
                                   QStringLiteral("linha 2: chave desconhecida: porto")},
                      SettingsCase{"CommandIsNotAKey",
                                   "open = sim\n",
                                   {"--headless"},
                                   QStringLiteral("linha 1: chave desconhecida: open")},
                      SettingsCase{"BadValue",
                                   "\n# porta\nporta = abc\n",
                                   {"--headless"},
                                   QStringLiteral("linha 3: Porta inválida: abc")},
                      SettingsCase{"NotKeyValue",
                                   "servidor\n",
                                   {"--headless"},
                                   QStringLiteral("linha 1: esperava \"chave = valor\".")},
                      SettingsCase{"VersionIsNotAKey",
                                   "version = sim\n",
                                   {"--headless"},
                                   QStringLiteral("linha 1: chave desconhecida: version")},
                      SettingsCase{"TlsAuthoritiesFromTheFile",
                                   "tls-ca = /nao/existe-autoridades.pem\n",
                                   {"--headless"},
                                   QStringLiteral("Não foi possível ler o arquivo de autoridades "
                                                  "TLS /nao/existe-autoridades.pem")}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) {
        // The name becomes part of the test's name, so it must be unique within the suite and hold
        // only letters, digits and underscores.
        return std::string(info.param.name);
    });

// The expected exit code and message belong together: a case with an empty message demands a blank
// stderr, not just any text.
struct OperatorCase {
    const char* name;
    QString code;
    int exitCode;
    QString message;  // on stderr; empty for a clean run
};

void PrintTo(const OperatorCase& c, std::ostream* os) {
    *os << c.name;
}

class HostOperatorTest : public ::testing::TestWithParam<OperatorCase> {};

// The session's operator must be an active operator of the general database; a code typed short
// is taken in its stored form.
TEST_P(HostOperatorTest, TheSessionOperatorIsCheckedInTheGeneralDatabase) {
    TTestServer server;
    server.AddOperator(QStringLiteral("000000000001"), QStringLiteral("Ana"));
    // The last argument registers Bruno as not active, so the Inactive case finds a record and is
    // still refused, unlike Unknown, whose code has no record at all.
    server.AddOperator(QStringLiteral("000000000002"), QStringLiteral("Bruno"), false);
    const TProcessRun run =
        RunHost(QStringLiteral(KOV_HOST_BIN),
                {"--headless", "--open", "--porta", QString::number(server.Port()), "--operador",
                 GetParam().code, "--banco", "sqlite:" + server.DatabasePath()});
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.toStdString();
    // The empty message needs its own branch because every string contains the empty one, so the
    // search below would pass whatever stderr held.
    if (GetParam().message.isEmpty())
        EXPECT_EQ(run.err.trimmed(), QString());
    else
        EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
}

// TypedShort passes "1" and must reach the same operator as the full "000000000001". Missing still
// passes `--operador`, followed by an empty argument, so it covers a blank code and not an absent
// option.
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
    [](const ::testing::TestParamInfo<OperatorCase>& info) {
        return std::string(info.param.name);
    });

// A case differs from the next only in what lies beside the host, since the arguments are the same
// for all.
struct PackageCase {
    const char* name;
    // The file put beside the copied host as Pkg_KOV13000.so; none when empty.
    QString packageSource;
    // Found on stderr, together with the full path of the package.
    QString message;
};

void PrintTo(const PackageCase& c, std::ostream* os) {
    *os << c.name;
}

class HostPackageTest : public ::testing::TestWithParam<PackageCase> {};

// Exit code 2 sets a package that cannot be used apart from the settings, operator and connection
// errors, which the other tests expect to end in 1.
TEST_P(HostPackageTest, ExitsTwoWithAClearMessage) {
    QTemporaryDir dir;
    // The host is copied into a fresh folder so that the package beside the original cannot be
    // picked up. The copy still finds its other libraries through the LD_LIBRARY_PATH that RunHost
    // sets.
    const QString host = dir.filePath(QStringLiteral("kov_host"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOV_HOST_BIN), host));
    if (!GetParam().packageSource.isEmpty()) {
        ASSERT_TRUE(QFile::copy(GetParam().packageSource, dir.filePath("Pkg_KOV13000.so")));
    }

    const TProcessRun run = RunHost(host, {"--headless", "--open"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
    // The path must be the one in the copy's own folder, which shows that the host looked beside
    // its executable.
    EXPECT_TRUE(run.err.contains(dir.filePath("Pkg_KOV13000.so"))) << run.err.toStdString();
}

// Missing leaves the folder without a package, so loading itself fails. WithoutIniProc puts a real
// library there, so loading succeeds and the lookup of IniProc is what fails.
INSTANTIATE_TEST_SUITE_P(
    Packages, HostPackageTest,
    ::testing::Values(PackageCase{"Missing", QString(),
                                  QStringLiteral("Não foi possível carregar o pacote")},
                      PackageCase{"WithoutIniProc", QStringLiteral(KOV_PACKAGE_WITHOUT_INIPROC),
                                  QStringLiteral("não exporta IniProc")}),
    [](const ::testing::TestParamInfo<PackageCase>& info) { return std::string(info.param.name); });

// The exit code also chooses the stream that is searched, so a row cannot expect an error text
// together with exit code 0.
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
    const TProcessRun run = RunHost(QStringLiteral(KOV_HOST_BIN), GetParam().args);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    const QString& shown = GetParam().exitCode == 0 ? run.out : run.err;
    EXPECT_TRUE(shown.contains(GetParam().output)) << shown.toStdString();
    // Both streams are checked, including the one the case does not search, so untranslated Qt
    // text is caught wherever it is printed.
    EXPECT_EQ(QtEnglishIn(run.out + run.err), QStringList()) << shown.toStdString();
}

// BadServerList has a good first entry, and the message must name only the second, "b:porta". The
// rows with files under /nao rely on that folder not existing.
INSTANTIATE_TEST_SUITE_P(
    Lines, HostLineTest,
    ::testing::Values(
        LineCase{"Help", {"--help"}, 0, QStringLiteral("--token-file ARQUIVO")},
        LineCase{"HelpNamesTheSettingsFile",
                 {"--help"},
                 0,
                 QStringLiteral("Configuração: ~/.config/kov13000/kov_host.conf")},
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
        LineCase{"BadServerList",
                 {"--headless", "--servidor", "a:8731,b:porta"},
                 1,
                 QStringLiteral("Servidor inválido: b:porta")},
        LineCase{"UnreadableTlsAuthorities",
                 {"--headless", "--tls-ca", "/nao/existe/ca.pem"},
                 1,
                 QStringLiteral("/nao/existe/ca.pem")},
        LineCase{"UnreadableTokenFile",
                 {"--headless", "--token-file", "/nao/existe/token"},
                 1,
                 QStringLiteral("Não foi possível ler o arquivo de token /nao/existe/token")}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
