// The administrator's commands against the real server's databases: --backup while 16 clients
// save, the copy restored and checked; --copy-to into PostgreSQL; --check for monitoring.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "ServerRun.h"
#include "ServerTest.h"
#include "TestRequests.h"

namespace kov::appserver::test {
namespace {

// Runs the server program with administrator options and checks its exit code, its output and the
// databases it leaves. AdminCommandTest starts a live server on SQLite as the source, and the
// other fixtures build on it; the PostgreSQL ones skip when no such database is available to them.
// Tests change the source through that server, run a command through runAdmin, and read results
// with scalar or rowsOf, whose named connections are opened and removed within one call.
// SavingClient adds concurrent writes for the first backup test.
ServerRun runAdmin(const QStringList& arguments) {
    return runServerToEnd(arguments);
}

// Cuts by length without looking at the prefix, so the argument has to be an sqlite: URI;
// sqlite:/tmp/a.sqlite gives /tmp/a.sqlite.
QString sqlitePath(const QString& uri) {
    return uri.mid(QStringLiteral("sqlite:").size());
}

// One client saving one new day per call, as fast as the server answers; `acknowledged` counts
// the saves answered with success, in order.
class SavingClient {
public:
    // The operator code is number + 100 padded to twelve digits, so client 0 saves as
    // 000000000100. No two clients of a test share a code, which lets their rows be counted
    // separately.
    SavingClient(quint16 port, int number)
        : m_code(QStringLiteral("%1").arg(number + 100, 12, 10, QLatin1Char('0'))),
          m_thread([this, port] { run(port); }) {}
    // Destroying a std::thread that is still joinable ends the program, so a test that leaves
    // early through a failed ASSERT must join here too.
    ~SavingClient() { stop(); }

    // Lets the call in flight finish and waits for it, after which the count no longer moves.
    // Calling it again is harmless: the thread is no longer joinable, which the destructor relies
    // on after an explicit stop.
    void stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    int acknowledged() const { return m_acknowledged; }
    bool failed() const { return m_failed; }
    const QString& code() const { return m_code; }
    // The date of a save as a day number: index 0 is 1 January 2030 and index 31 is 1 February.
    // Every index has its own day, so the inserts of one client never fall on the same date.
    static double dayOf(int index) { return ole(2030, 1, 1) + index; }

private:
    // Runs on the client's own thread with its own connection. It ends when stop() is called, at
    // the first reply that is not a success, or after 5000 saves.
    void run(quint16 port) {
        RpcClient client(port);
        for (int index = 0; !m_stop && index < 5000; ++index) {
            const QJsonObject result =
                client.call(qualified("SetFeriOper"),
                            {changeLog({insertChange(m_code, dayOf(index), "Cópia")})}, index + 1);
            if (result.value("status") != QJsonObject({{"ok", true}})) {
                m_failed = true;
                return;
            }
            // Stored only after the reply, and days are sent in order, so a count of n means that
            // days 0 to n - 1 are all acknowledged. The backup test queries exactly that range.
            m_acknowledged = index + 1;
        }
    }

    QString m_code;
    std::atomic<int> m_acknowledged{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stop{false};
    // Must stay the last member: the thread starts while the object is being constructed and uses
    // the code and the atomics at once, and members are initialised in the order of their
    // declaration.
    std::thread m_thread;
};

// Gives the first column of the first row as text. A failed statement and a result without rows
// both leave the string null, which matches none of the counts or the ok that callers expect.
QString scalar(const QString& databasePath, const QString& sql, const QVariantList& values = {}) {
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "admin-test");
        db.setDatabaseName(databasePath);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant& v : values) query.addBindValue(v);
        if (query.exec() && query.next()) value = query.value(0).toString();
    }
    // Comes after the inner block so that db and query are already destroyed; Qt requires that
    // nothing still uses a connection when it is removed. The name is then free for the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("admin-test"));
    return value;
}

// The server started here keeps running during each test, so the commands work on a database that
// another process has open.
class AdminCommandTest : public ServerTest {
protected:
    void SetUp() override { startServer(TestBackend::Sqlite, {"--demo-data"}); }
    QString databasePath() { return sqlitePath(database().uri()); }
    QTemporaryDir m_folder;
};

// Rows acknowledged before the command starts must be in the copy. Saves made while it runs may or
// may not be, so they only serve to show that there was load.
TEST_F(AdminCommandTest, BackupWhileSixteenClientsSaveHoldsEveryAcknowledgedRow) {
    std::vector<std::unique_ptr<SavingClient>> clients;
    for (int i = 0; i < 16; ++i) clients.push_back(std::make_unique<SavingClient>(port(), i));
    const auto total = [&] {
        int sum = 0;
        for (const auto& client : clients) sum += client->acknowledged();
        return sum;
    };
    // Waits at most about 10 s (1000 x 10 ms) for 160 saves, ten a client on average, so that the
    // backup meets clients already at work.
    for (int wait = 0; wait < 1000 && total() < 160; ++wait) QThread::msleep(10);
    // Taken before the command starts, so each count is a lower bound for what the copy must hold.
    // Reading them afterwards would demand rows that came too late for it.
    std::vector<int> before;
    for (const auto& client : clients) before.push_back(client->acknowledged());

    const QString backup = m_folder.filePath("copia.sqlite");
    const ServerRun run = runAdmin({"--database", database().uri(), "--backup", backup});
    // Read before the clients are stopped, so a sum above the earlier one comes from saves made
    // alongside the command.
    const int duringBackup = total();
    for (const auto& client : clients) client->stop();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_GT(duringBackup, std::accumulate(before.begin(), before.end(), 0))
        << "the clients did not save while the backup ran";
    EXPECT_EQ(QFile::permissions(backup) & (QFile::ReadGroup | QFile::ReadOther), 0);

    // Restored: the copy put where a server takes its database, opened by the server's own check.
    const QString restored = m_folder.filePath("restaurado/kov13000.sqlite");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(restored).path()));
    ASSERT_TRUE(QFile::copy(backup, restored));
    const ServerRun check = runAdmin({"--database", "sqlite:" + restored, "--check"});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_EQ(scalar(restored, "PRAGMA integrity_check"), "ok");
    for (size_t i = 0; i < clients.size(); ++i) {
        EXPECT_FALSE(clients[i]->failed());
        // Day 0 of these numbers is 30 December 1899. With before[i] = 3 the last acknowledged
        // index is 2, so the date is 3 January 2030 and three rows are expected up to it. With 0
        // the date is 31 December 2029 and none are expected. Later days in the copy are left out
        // by the comparison.
        const QString last = QDate(1899, 12, 30)
                                 .addDays(qint64(SavingClient::dayOf(before[i] - 1)))
                                 .toString(Qt::ISODate);
        EXPECT_EQ(scalar(restored,
                         "SELECT count(*) FROM FERIOPER WHERE CDOPERADOR = ? AND DTFERIOPER <= ?",
                         {clients[i]->code(), last}),
                  QString::number(before[i]))
            << "client " << i;
    }
}

TEST_F(AdminCommandTest, BackupReplacesAnOlderCopyAndRefusesItself) {
    const QString backup = m_folder.filePath("copia.sqlite");
    ASSERT_EQ(runAdmin({"--database", database().uri(), "--backup", backup}).exitCode, 0);
    // A day saved between the two backups tells the copies apart: only the second can contain it.
    save({insertChange(kOperator1, ole(2031, 5, 5), "Depois da primeira cópia")});
    ASSERT_EQ(runAdmin({"--database", database().uri(), "--backup", backup}).exitCode, 0);
    EXPECT_EQ(scalar(backup, "SELECT count(*) FROM FERIOPER WHERE DTFERIOPER = '2031-05-05'"), "1");
    // No partial file may stay beside the finished copy.
    EXPECT_FALSE(QFile::exists(backup + ".parcial"));
    const ServerRun ontoItself =
        runAdmin({"--database", database().uri(), "--backup", databasePath()});
    EXPECT_EQ(ontoItself.exitCode, 1);
    EXPECT_TRUE(ontoItself.err.contains("diferente do banco de dados"))
        << ontoItself.err.toStdString();
    // Port 1 stands for a server that cannot be reached. The target is the good copy from above,
    // so the last check shows whether a failed backup touches it.
    const ServerRun unreachable =
        runAdmin({"--database", "postgresql://kov@127.0.0.1:1/kov", "--backup", backup});
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_TRUE(unreachable.err.contains("pg_dump")) << unreachable.err.toStdString();
    EXPECT_EQ(scalar(backup, "SELECT count(*) FROM FERIOPER WHERE DTFERIOPER = '2031-05-05'"), "1")
        << "a failed backup must leave the older copy";
}

// A folder keeps the newest --backup-keep copies, by the time in their names; files of other names
// stay.
TEST_F(AdminCommandTest, BackupIntoAFolderKeepsTheNewestCopies) {
    const QDir folder(m_folder.filePath("copias"));
    ASSERT_TRUE(folder.mkpath("."));
    // With two copies to keep, the new one and the 2022 one stay while 2020 and 2021 go. The mix
    // of endings shows that .pgdump and .sqlite copies are counted together.
    const QStringList older{"kov13000-20200101T000000Z.sqlite", "kov13000-20210101T000000Z.pgdump",
                            "kov13000-20220101T000000Z.sqlite"};
    // These files are all created now, so their modification times say nothing about the years in
    // their names.
    for (const QString& name : older + QStringList{"leia-me.txt"})
        QFile(folder.filePath(name)).open(QIODevice::WriteOnly);

    const ServerRun run = runAdmin(
        {"--database", database().uri(), "--backup", folder.path() + "/", "--backup-keep", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The timestamps have a fixed width, so sorting by name is sorting by time and the new copy
    // comes last.
    const QStringList copies = folder.entryList({"kov13000-*"}, QDir::Files, QDir::Name);
    ASSERT_EQ(copies.size(), 2) << copies.join(' ').toStdString();
    EXPECT_EQ(copies.first(), older.last());
    EXPECT_TRUE(
        QRegularExpression("^kov13000-\\d{8}T\\d{6}Z\\.sqlite$").match(copies.last()).hasMatch())
        << copies.last().toStdString();
    EXPECT_TRUE(folder.exists("leia-me.txt"));
    EXPECT_TRUE(run.out.contains("Cópia antiga apagada") && run.out.contains(older.at(0)) &&
                run.out.contains(older.at(1)))
        << run.out.toStdString();
    const QString copy = folder.filePath(copies.last());
    EXPECT_EQ(scalar(copy, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(scalar(copy, "SELECT count(*) FROM FERIOPER"),
              QString::number(database().rows().size()));

    // Each value is refused as a wrong argument with exit code 2, whereas a command that fails
    // while running gives 1.
    for (const char* keep : {"0", "abc", "1001"}) {
        const ServerRun refused = runAdmin(
            {"--database", database().uri(), "--backup", folder.path(), "--backup-keep", keep});
        EXPECT_EQ(refused.exitCode, 2) << keep;
        EXPECT_TRUE(refused.err.contains("--backup-keep")) << refused.err.toStdString();
    }
}

struct CheckCase {
    const char* name;
    QString database;  // "%1" is the test's folder, "@" the server's database
    int exitCode;
    // Searched for in standard output and error together, so a case does not say which of the two
    // carries it.
    QString message;
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class CheckTest : public AdminCommandTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(CheckTest, SaysWhetherTheDatabaseIsUsable) {
    QString uri = GetParam().database;
    // The parameters are built before any fixture exists, so the folder and the server's own URI
    // can only be filled in here.
    uri = uri == "@" ? database().uri() : uri.arg(m_folder.path());
    const QString emptyFile = m_folder.filePath("vazio.sqlite");
    // An empty file is a valid SQLite database without tables, so opening it succeeds and the
    // check has to look at the schema to refuse it. This file and the legacy one are prepared for
    // every case, whichever it uses.
    QFile(emptyFile).open(QIODevice::WriteOnly);
    QFile::copy(QStringLiteral(KOV_TEST_DATA_DIR "/legacy-v0.sqlite"),
                m_folder.filePath("legado.sqlite"));
    const ServerRun run = runAdmin({"--database", uri, "--check"});
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE((run.out + run.err).contains(GetParam().message))
        << (run.out + run.err).toStdString();
    // SQLite creates a missing file when it opens one by default; a check must not leave such a
    // file behind.
    EXPECT_FALSE(QFile::exists(m_folder.filePath("nao-existe.sqlite")));
}

// The NotMigrated message stops just before the server's own schema version, so raising that
// version does not break the case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTest,
    testing::Values(CheckCase{"Ready", "@", 0, QStringLiteral("acessível e com o esquema em dia")},
                    CheckCase{"Missing", "sqlite:%1/nao-existe.sqlite", 1,
                              QStringLiteral("o arquivo não existe")},
                    CheckCase{"WithoutTables", "sqlite:%1/vazio.sqlite", 1,
                              QStringLiteral("indisponível")},
                    CheckCase{"NotMigrated", "sqlite:%1/legado.sqlite", 1,
                              QStringLiteral("o esquema está na versão 0 e este servidor usa a")},
                    CheckCase{"Unreachable", "postgresql://kov@127.0.0.1:1/kov", 1,
                              QStringLiteral("indisponível")}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

class CopyToPostgresTest : public AdminCommandTest {
protected:
    // The source server starts first, then the target is made. GTEST_SKIP in SetUp keeps the test
    // body from running, so the tests use m_target without testing it for null.
    void SetUp() override {
        AdminCommandTest::SetUp();
        QString skip;
        m_target = TestDatabase::create(TestBackend::Postgres, &skip);
        if (!m_target) GTEST_SKIP() << skip.toStdString();
    }
    std::unique_ptr<TestDatabase> m_target;
};

TEST_F(CopyToPostgresTest, EveryTableIsCopiedWithItsCountsAndASecondRunChangesNothing) {
    // The second day has a null description, so the copy has to carry nulls as well as text.
    save({insertChange(kOperator1, ole(2031, 2, 3), "Dia copiado"),
          insertChange(kOperator2, ole(2031, 2, 4), QJsonValue::Null)});
    const QStringList source = database().rows();
    const QString operators = scalar(databasePath(), "SELECT count(*) FROM OPERADOR");
    const ServerRun run = runAdmin({"--database", database().uri(), "--copy-to", m_target->uri()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("FERIOPER: %1 linhas").arg(source.size())))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("OPERADOR: %1 linhas").arg(operators)))
        << run.out.toStdString();
    EXPECT_EQ(m_target->rows(), source);

    // The target is already full. Equal rows afterwards mean that nothing was added twice, and
    // exit code 0 that the counts still agree.
    const ServerRun again =
        runAdmin({"--database", database().uri(), "--copy-to", m_target->uri()});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(m_target->rows(), source);
}

// A day removed from SQLite after a first copy stays in PostgreSQL, so the counts of a second
// copy cannot agree: the day inserted meanwhile is not written either.
TEST_F(CopyToPostgresTest, CountsThatDoNotAgreeWriteNothing) {
    save({insertChange(kOperator1, ole(2031, 2, 3), "Primeiro")});
    ASSERT_EQ(runAdmin({"--database", database().uri(), "--copy-to", m_target->uri()}).exitCode, 0);
    const QStringList copied = m_target->rows();
    // One day out and one in leaves the source with as many rows as before, say n. The target
    // still holds the removed day, so adding the new one would bring it to n + 1.
    save({deleteChange(kOperator1, ole(2031, 2, 3), "Primeiro"),
          insertChange(kOperator1, ole(2031, 2, 4), "Segundo")});
    const ServerRun run = runAdmin({"--database", database().uri(), "--copy-to", m_target->uri()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Tabela FERIOPER:") && run.err.contains("nada foi gravado"))
        << run.err.toStdString();
    // The target must be exactly as the first copy left it, with the removed day still there and
    // the new one absent.
    EXPECT_EQ(m_target->rows(), copied);
}

// Databases of their own in the cluster of KOV_TEST_PG_URI, since pg_dump takes a whole database
// and the other suites share theirs.
class PostgresBackupTest : public AdminCommandTest {
protected:
    // The process id in the names keeps runs on the same cluster apart, and the DROP clears what
    // an aborted run with the same id left. Names cannot be bound as query values in these
    // statements, so they are joined into the text.
    void SetUp() override {
        AdminCommandTest::SetUp();
        m_base = qEnvironmentVariable("KOV_TEST_PG_URI");
        if (m_base.isEmpty()) GTEST_SKIP() << "KOV_TEST_PG_URI is not set";
        const QString prefix =
            QStringLiteral("kov_backup_%1_").arg(QCoreApplication::applicationPid());
        m_names = {prefix + "origem", prefix + "restaurado"};
        for (const QString& name : m_names)
            ASSERT_TRUE(onBase("DROP DATABASE IF EXISTS " + name) &&
                        onBase("CREATE DATABASE " + name));
    }
    // gtest calls this after a skipped SetUp too; m_names is then still empty and nothing is
    // dropped.
    void TearDown() override {
        // FORCE ends sessions still connected to the database, which would otherwise make the DROP
        // fail.
        for (const QString& name : m_names)
            onBase("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        AdminCommandTest::TearDown();
    }
    QString uriOf(const QString& name) const {
        QUrl url(m_base);
        url.setPath("/" + name);
        return url.toString();
    }
    // Runs a statement while connected to the database named in the URI's path, /kov giving kov,
    // because PostgreSQL cannot drop the database a session is connected to.
    bool onBase(const QString& sql) { return rowsOf(QUrl(m_base).path().mid(1), sql).has_value(); }
    // The rows of the query, their columns joined by '|'; null when the query fails.
    std::optional<QStringList> rowsOf(const QString& databaseName, const QString& sql) {
        std::optional<QStringList> rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "backup-admin");
            const QUrl url(m_base);
            db.setHostName(url.host());
            db.setPort(url.port());
            db.setUserName(url.userName());
            db.setDatabaseName(databaseName);
            QSqlQuery query(db);
            if (db.open() && query.exec(sql)) {
                // Set as soon as the statement succeeds, before any row is read: CREATE DATABASE
                // returns no rows and must still differ from a failure, which onBase reports as
                // false.
                rows.emplace();
                while (query.next()) {
                    QStringList columns;
                    for (int i = 0; i < query.record().count(); ++i)
                        columns << (query.isNull(i) ? "NULL" : query.value(i).toString());
                    rows->append(columns.join('|'));
                }
            }
        }
        // As in scalar(), only after the block has ended the query and its connection object.
        QSqlDatabase::removeDatabase(QStringLiteral("backup-admin"));
        return rows;
    }
    QString m_base;
    QStringList m_names;
};

// The nightly backup of a PostgreSQL deployment: pg_dump's custom format, which pg_restore puts
// back whole into an empty database.
TEST_F(PostgresBackupTest, DumpIsCustomFormatAndRestoresEveryDay) {
    save({insertChange(kOperator1, ole(2031, 3, 3), "Antes do pg_dump")});
    const QString source = uriOf(m_names.at(0));
    // Fills a PostgreSQL database from the live SQLite one, so the rows of the running server are
    // what the restored dump must give at the end.
    ASSERT_EQ(runAdmin({"--database", database().uri(), "--copy-to", source}).exitCode, 0);

    // Nothing has created this folder, so the command has to make it.
    const QString folder = m_folder.filePath("copias/");
    const ServerRun run = runAdmin({"--database", source, "--backup", folder});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList dumps = QDir(folder).entryList({"kov13000-*.pgdump"}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1) << run.out.toStdString();
    QFile dump(QDir(folder).filePath(dumps.first()));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // Archives in pg_dump's custom format begin with these five bytes; a plain SQL dump does not,
    // and pg_restore would not read it.
    EXPECT_EQ(dump.read(5), QByteArray("PGDMP"));
    EXPECT_EQ(dump.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    const QString restored = uriOf(m_names.at(1));
    QProcess restore;
    // Without --no-owner the restore would try to give the objects back to their original owner,
    // which needs that role to exist and the right to assign it.
    restore.start("pg_restore", {"--no-owner", "--dbname=" + restored, dump.fileName()});
    ASSERT_TRUE(restore.waitForFinished(60000));
    ASSERT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
    const ServerRun check = runAdmin({"--database", restored, "--check"});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    // The columns are joined in the form that rows() gives. Comparing optionals makes a failed
    // query a mismatch instead of an access to a missing value.
    EXPECT_EQ(
        rowsOf(m_names.at(1),
               "SELECT CDOPERADOR, CAST(DTFERIOPER AS text), DSFERIOPER FROM FERIOPER ORDER BY "
               "CDOPERADOR, DTFERIOPER"),
        std::optional<QStringList>(database().rows()));
}

// The copied history rows and keys carry their SEQ values: a server on the copy then writes new
// ones past them, with and without a key, and on more than one connection.
TEST_F(CopyToPostgresTest, AServerOnTheCopyKeepsSavingHistoryAndKeys) {
    RpcClient source(port());
    // Three saves, each with a key of its own, leave history rows and keys whose numbers are in
    // use before the copy is made.
    for (int day = 1; day <= 3; ++day) {
        const QJsonObject saved =
            source.call(qualified("SetFeriOper"),
                        {changeLog({insertChange(kOperator1, ole(2031, 3, day), "Copiado")}),
                         QStringLiteral("chave-%1").arg(day)});
        ASSERT_EQ(saved.value("status"), QJsonObject({{"ok", true}}));
    }
    const ServerRun run = runAdmin({"--database", database().uri(), "--copy-to", m_target->uri()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Counted on the copy as the base for the check below; at least three, since the source may
    // hold history from before these saves.
    const int history = m_target->value("SELECT COUNT(*) FROM HISTFERIOPER").toInt();
    ASSERT_GE(history, 3);
    ASSERT_EQ(m_target->value("SELECT COUNT(*) FROM IDEMPOTENCY_KEYS").toInt(), 3);

    TServerProcess onCopy({"--database", m_target->uri(), "--threads", "2"});
    ASSERT_TRUE(onCopy.Listening()) << onCopy.Log().toStdString();
    for (int day = 1; day <= 4; ++day) {
        // A new client for each save, so that every save arrives on its own connection.
        RpcClient client(onCopy.Port());
        QJsonArray params{changeLog({insertChange(kOperator2, ole(2031, 4, day), "Depois")})};
        // Days 2 and 4 carry a key and days 1 and 3 do not. The totals below follow: four more
        // history rows, and 3 + 2 = 5 keys.
        if (day % 2 == 0) params.append(QStringLiteral("nova-chave-%1").arg(day));
        const QJsonObject saved = client.call(qualified("SetFeriOper"), params);
        EXPECT_EQ(saved.value("status"), QJsonObject({{"ok", true}}))
            << "day " << day << ": " << QJsonDocument(saved).toJson().toStdString();
    }
    EXPECT_EQ(m_target->value("SELECT COUNT(*) FROM HISTFERIOPER").toInt(), history + 4);
    EXPECT_EQ(m_target->value("SELECT COUNT(*) FROM IDEMPOTENCY_KEYS").toInt(), 5);
}

// Keeps the server and user of the configured URI and changes only the database name, so the
// connection reaches a working server and fails on the name alone.
TEST_F(CopyToPostgresTest, ADatabaseThatDoesNotExistIsNamed) {
    QUrl target(qEnvironmentVariable("KOV_TEST_PG_URI"));
    target.setPath(QStringLiteral("/kov13000_nao_existe"));
    const ServerRun run =
        runAdmin({"--database", database().uri(), "--copy-to", target.toString()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.contains("O banco de dados kov13000_nao_existe não existe no servidor "
                         "PostgreSQL"))
        << run.err.toStdString();
    // Trying again does not make a missing database appear, so the message must not suggest it.
    EXPECT_FALSE(run.err.contains("Tente novamente")) << run.err.toStdString();
}

}  // namespace
}  // namespace kov::appserver::test
