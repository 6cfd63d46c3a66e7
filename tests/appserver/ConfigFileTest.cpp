// kov_appserver's settings file, read by the real server: every key taking effect, the command
// line winning, the user's configuration folder, and the errors that name the line.
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "OwnerOnlyFile.h"
#include "RpcClient.h"
#include "ServerProcess.h"
#include "ServerRun.h"
#include "TestRequests.h"
#include "gtest/gtest.h"

namespace kov::appserver::test {
namespace {

// Starts the real server with settings files written to temporary folders and judges them by what
// the server then does. Files that should be refused go through runServer, which waits for the
// process to end so that its exit code and error output can be checked. The file that should be
// accepted gets a live server, probed over RPC and through its database. XDG_CONFIG_HOME is
// pointed at a temporary folder in the runs that should fail, so the settings of whoever runs the
// tests can't change the result.
ServerRun runServer(const QStringList& arguments, const QString& configHome) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    return runServerToEnd(arguments, environment);
}

// Returns -1 when the database can't be opened or has no OPERADOR table, which keeps those cases
// apart from an empty table's 0.
int operatorCount(const QString& sqlitePath) {
    int count = -1;
    {
        // The inner block destroys the query and the connection object before removeDatabase,
        // which Qt requires; otherwise it warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "config-test");
        db.setDatabaseName(sqlitePath);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT count(*) FROM OPERADOR"), db);
            if (query.next()) count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("config-test"));
    return count;
}

TEST(ConfigFileTest, EveryKeyTakesEffectAndTheCommandLineWins) {
    QTemporaryDir folder;
    ASSERT_TRUE(WriteOwnerOnlyFile(folder.filePath("token"),
                                   "segredo-do-arquivo-0123456789abcdefghijklmnopqrstuv\n"));
    const QString fromFile = folder.filePath("do-arquivo.sqlite");
    const QString config = folder.filePath("kov_appserver.conf");
    // Each value is chosen so that its effect can be seen from outside: a port the command line
    // must override, a limit of one connection, and a message size small enough to exceed.
    ASSERT_TRUE(WriteOwnerOnlyFile(config, QStringLiteral("# todas as chaves\n"
                                                          "listen = 127.0.0.1\n"
                                                          "port = 1\n"
                                                          "database = sqlite:%1\n"
                                                          "token-file = %2\n"
                                                          "create-schema = sim\n"
                                                          "demo-data = sim\n"
                                                          "max-connections = 1\n"
                                                          "max-message-bytes = 4096\n")
                                               .arg(fromFile, folder.filePath("token"))
                                               .toUtf8()));
    // --port 0 from the command line wins over the file's port 1.
    TServerProcess server({"--config", config});
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    // One check for three keys: the file must be at the path from "database", the table comes from
    // "create-schema" and its rows from "demo-data". A missing table would give -1 and an empty
    // one 0.
    EXPECT_GT(operatorCount(fromFile), 0);

    RpcClient first(server.Port());
    // The client sends no token, so an error here shows that the server now asks for one.
    const QJsonObject refused = first.call(qualified("GetFeriOper"), {kOperator1});
    EXPECT_TRUE(refused.contains("error")) << "the token-file key was not applied";
    // The first client is still connected and holds the only place, so this one must be turned
    // away. This has to run before the next step, which closes the first connection.
    RpcClient second(server.Port());
    EXPECT_TRUE(second.waitClosed()) << "the max-connections key was not applied";
    // The 5000-digit argument alone takes the line past the 4096 bytes allowed.
    first.send(requestLine(2, qualified("GetFeriOper"), {QString(5000, QLatin1Char('1'))}));
    EXPECT_TRUE(first.waitClosed()) << "the max-message-bytes key was not applied";
}

TEST(ConfigFileTest, TheUsersConfigurationFolderIsReadWhenNoFileIsNamed) {
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath("kov13000"));
    const QString config = home.filePath("kov13000/kov_appserver.conf");
    // The value is invalid on purpose: the server stops and names the file it read, which proves
    // that it found this one.
    ASSERT_TRUE(WriteOwnerOnlyFile(config, "max-connections = 0\n"));
    // No --config here, so the file can be found only through XDG_CONFIG_HOME.
    const ServerRun run = runServer({"--port", "0"}, home.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(config + ", linha 1: Valor inválido para --max-connections"))
        << run.err.toStdString();
}

struct BadFileCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    QByteArray text;
    QString message;  // after "FILE, "
};

class ConfigFileErrorTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(ConfigFileErrorTest, StopsWithTheLineAndTheReason) {
    QTemporaryDir folder;
    const QString config = folder.filePath("servidor.conf");
    ASSERT_TRUE(WriteOwnerOnlyFile(config, GetParam().text));
    // The port in the file is checked even though --port 0 would win over it: 70000 still stops
    // the server.
    const ServerRun run = runServer({"--config", config, "--port", "0"}, folder.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(config + ", " + GetParam().message)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigFileErrorTest,
    testing::Values(
        BadFileCase{"UnknownKey", "port = 0\nporta = 8731\n",
                    QStringLiteral("linha 2: chave desconhecida: porta")},
        BadFileCase{"CommandIsNotAKey", "# cópia\n\nbackup = /tmp/copia.sqlite\n",
                    QStringLiteral("linha 3: chave desconhecida: backup")},
        BadFileCase{"ShortNameIsNotAKey", "h = sim\n",
                    QStringLiteral("linha 1: chave desconhecida: h")},
        BadFileCase{"NumberOutOfRange", "port = 70000\n",
                    QStringLiteral("linha 1: Valor inválido para --port: informe um inteiro de 0 "
                                   "a 65535.")},
        BadFileCase{"BadAddress", "listen = 300.1.1.1\n",
                    QStringLiteral("linha 1: Endereço inválido para --listen: 300.1.1.1.")},
        BadFileCase{"BadDatabase", "database = mysql://banco\n", QStringLiteral("linha 1: ")},
        BadFileCase{"FlagWithoutYesOrNo", "demo-data = talvez\n",
                    QStringLiteral("linha 1: valor inválido para demo-data: use sim ou não.")},
        BadFileCase{"NotKeyValue", "port 8731\n",
                    QStringLiteral("linha 1: esperava \"chave = valor\".")}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// A file named on the command line must exist; the server stops with code 2 and doesn't fall back
// to its defaults.
TEST(ConfigFileTest, AConfigFileThatCannotBeReadIsAnError) {
    QTemporaryDir folder;
    const ServerRun run =
        runServer({"--config", folder.filePath("nao-existe.conf")}, folder.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Não foi possível ler o arquivo de configuração"))
        << run.err.toStdString();
}

}  // namespace
}  // namespace kov::appserver::test
