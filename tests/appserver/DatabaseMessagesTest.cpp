// Database failures as the user reads them: a Portuguese text of ours for a full disk and for a
// schema the statements cannot run, on the real server, with the engine's own words kept in the
// log; and a backup that fails on a full disk or a missing folder, which leaves nothing behind.
#include <QDir>
#include <QJsonDocument>

#include "ServerRun.h"
#include "ServerTest.h"
#include "SmallDisk.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

const QString kDiskFull = QStringLiteral(
    "Disco cheio no servidor de dados: não houve espaço para gravar, e nada foi gravado. Libere "
    "espaço no disco do banco de dados e tente novamente.");
const QString kStructure = QStringLiteral(
    "Erro no banco de dados: a estrutura do banco não é a que o servidor de aplicação espera "
    "(falta uma tabela ou uma coluna). Avise o administrador.");

std::string text(const QJsonObject& value) {
    return QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString();
}

QJsonObject status(const QJsonObject& result) {
    return result.value("status").toObject();
}

// A change log of `count` new days of operator 1 from `first` on, each with a long description.
QJsonObject manyDays(double first, int count) {
    QJsonArray changes;
    for (int i = 0; i < count; ++i)
        changes.append(insertChange(kOperator1, first + i, QString(40, u'd')));
    return changeLog(changes);
}

class SmallDiskTest : public testing::Test {
protected:
    void SetUp() override {
        QString reason;
        if (!TSmallDisk::Available(&reason)) GTEST_SKIP() << reason.toStdString();
    }
};

TEST_F(SmallDiskTest, ASaveOnAFullDiskIsAnsweredInPortugueseAndTheLogKeepsSQLitesWords) {
    const TSmallDisk disk(384);
    TServerProcess server({"--database", "sqlite:" + disk.Folder() + "/kov13000.sqlite",
                           "--create-schema", "--threads", "2"},
                          0, disk.Wrap({}));
    ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    RpcClient client(server.Port());
    QJsonObject refused;
    double first = ole(2030, 1, 1);
    for (int save = 0; save < 200; ++save, first += 100) {
        refused = client.call(qualified("SetFeriOper"), {manyDays(first, 100)});
        if (!status(refused).value("ok").toBool()) break;
        refused = QJsonObject();
    }
    ASSERT_FALSE(refused.isEmpty()) << "the disk never filled up";
    EXPECT_EQ(status(refused).value("message").toString(), kDiskFull) << text(refused);
    EXPECT_TRUE(server.WaitForLog("database or disk is full")) << server.Log().toStdString();
    // Nothing of the refused save was stored, and the days before it are all there.
    const QJsonObject refusedDay = client.call(qualified("GetPesqOper"), {kOperator1, date(first)});
    EXPECT_TRUE(refusedDay.value("packet").toObject().value("rows").toArray().isEmpty())
        << text(refusedDay);
    const QJsonObject stored = client.call(qualified("GetFeriOper"), {kOperator1});
    EXPECT_EQ(stored.value("packet").toObject().value("rows").toArray().size(),
              qsizetype(first - ole(2030, 1, 1)))
        << text(status(stored));
}

// The source is bigger than the small disk, so the copy cannot fit.
TEST_F(SmallDiskTest, ABackupOnAFullDiskSaysSoAndLeavesNoFileBehind) {
    QTemporaryDir folder;
    const QString source = folder.filePath("kov13000.sqlite");
    {
        TServerProcess server({"--database", "sqlite:" + source, "--create-schema"});
        ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
        RpcClient client(server.Port());
        ASSERT_TRUE(status(client.call(qualified("SetFeriOper"), {manyDays(ole(2030, 1, 1), 500)}))
                        .value("ok")
                        .toBool());
    }
    const TSmallDisk disk(64);
    QStringList left;
    const ServerRun run =
        disk.RunToEnd({QStringLiteral(KOV_APPSERVER_BIN), "--database", "sqlite:" + source,
                       "--backup", disk.Folder() + "/copia.sqlite"},
                      &left);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Disco cheio ao gravar a cópia em " + disk.Folder() +
                                 "/copia.sqlite: libere espaço ou indique outra pasta."))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("SQLite code 13: database or disk is full"))
        << "the log keeps SQLite's words: " << run.err.toStdString();
    EXPECT_EQ(left, QStringList()) << left.join(' ').toStdString();
}

TEST(BackupMessagesTest, ABackupIntoAMissingFolderSaysSoAndCreatesNothing) {
    QTemporaryDir folder;
    const QString source = folder.filePath("kov13000.sqlite");
    {
        TServerProcess server({"--database", "sqlite:" + source, "--create-schema"});
        ASSERT_TRUE(server.Listening()) << server.Log().toStdString();
    }
    const QString target = folder.filePath("nao-existe/copia.sqlite");
    const ServerRun run = runServerToEnd({"--database", "sqlite:" + source, "--backup", target});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("A pasta " + folder.filePath("nao-existe") + " não existe"))
        << run.err.toStdString();

    EXPECT_FALSE(QDir(folder.filePath("nao-existe")).exists());
}

class StructureMessageTest : public ServerTest, public testing::WithParamInterface<TestBackend> {
protected:
    void SetUp() override { startServer(GetParam()); }
};

TEST_P(StructureMessageTest, AMissingTableIsAnsweredInPortugueseAndTheLogKeepsTheDatabasesWords) {
    database().exec("ALTER TABLE FERIOPER RENAME TO FERIOPER_FORA");
    RpcClient client(port());
    const QJsonObject read = client.call(qualified("GetFeriOper"), {kOperator1});
    EXPECT_EQ(status(read).value("message").toString(), kStructure) << text(read);
    const QJsonObject saved = client.call(
        qualified("SetFeriOper"), {changeLog({insertChange(kOperator1, ole(2030, 1, 1), "")})});
    EXPECT_EQ(status(saved).value("message").toString(), kStructure) << text(saved);
    const QString original = GetParam() == TestBackend::Sqlite
                                 ? QStringLiteral("no such table: FERIOPER")
                                 : QStringLiteral("relation \"ferioper\" does not exist");
    EXPECT_TRUE(server().WaitForLog(original)) << server().Log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, StructureMessageTest,
                         testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

}  // namespace
}  // namespace kov::appserver::test
