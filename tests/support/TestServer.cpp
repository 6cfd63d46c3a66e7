/*
 * Runs kov_appserver as a child process and lets tests steer it with signals and SQL. The
 * constructor chooses the database, starts the program with port 0 and blocks until the log names
 * the real port. Tests reach the same database over a connection of their own, which Db() opens on
 * first use and Query uses for every statement. A failed start or a failed statement throws
 * through Fatal. The destructor ends the process first and then drops the connection.
 */
#include "TestServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <csignal>
#include <stdexcept>

namespace {

void Fatal(const QString& what) { throw std::runtime_error(what.toStdString()); }

}  // namespace

bool TTestServer::PostgreSQLAvailable() { return !qEnvironmentVariableIsEmpty("KOV_TEST_PG_URI"); }

// The random connection name keeps several servers in one test program apart, since Qt's
// connection names are global to the process.
TTestServer::TTestServer(Store store, const QStringList& extraArgs)
    : connectionName_(QUuid::createUuid().toString()) {
    if (!dir_.isValid()) Fatal("no temporary folder");
    databaseUri_ = store == Store::SQLite ? "sqlite:" + dir_.filePath("kov13000.sqlite")
                                          : qEnvironmentVariable("KOV_TEST_PG_URI");
    if (databaseUri_.isEmpty()) Fatal("KOV_TEST_PG_URI is not set");
    if (store == Store::PostgreSQL) {
        // A fresh start for every test: the tables of an earlier test go, with the schema's
        // version, so that the server migrates the new tables from the start.
        for (const char* table :
             {"FERIOPER", "OPERADOR", "HISTFERIOPER", "IDEMPOTENCY_KEYS", "SCHEMA_VERSION"})
            Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
    }
    QStringList args{"--port", "0", "--database", databaseUri_, "--create-schema"};
    args << extraArgs;
    process_.start(QStringLiteral(KOV_APPSERVER_BIN), args);
    if (!process_.waitForStarted(10000)) Fatal("kov_appserver did not start");
    WaitForPort();
}

TTestServer::~TTestServer() {
    if (Running()) {
        // A stopped process holds SIGTERM pending until it is continued, so without this Stop
        // would wait its full 20 seconds.
        Resume();
        Stop();
    }
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase::database(connectionName_).close();
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

void TTestServer::WaitForPort() {
    static const QRegularExpression listening("listening on [^\\s:]+:(\\d+)");
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        process_.waitForReadyRead(200);
        log_ += process_.readAllStandardError();
        const auto match = listening.match(QString::fromUtf8(log_));
        if (match.hasMatch()) {
            port_ = match.captured(1).toInt();
            return;
        }
        // Checked after the output is read, so a server that exits early ends the wait at once and
        // its last words are in the message.
        if (process_.state() != QProcess::Running) break;
    }
    Fatal("kov_appserver did not report its port: " + QString::fromUtf8(log_));
}

QString TTestServer::DatabasePath() const {
    return databaseUri_.startsWith("sqlite:") ? databaseUri_.mid(7) : QString();
}

void TTestServer::Stop() {
    // Once the process has ended processId() is 0, and a kill with 0 would signal the test's own
    // process group.
    if (!Running()) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    process_.waitForFinished(20000);
}

void TTestServer::Kill() {
    process_.kill();
    process_.waitForFinished(10000);
}

void TTestServer::Pause() {
    const qint64 pid = process_.processId();
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    // The signal is delivered asynchronously: wait until the kernel reports the process stopped.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            stat.close();
            // The command name stands in parentheses and may itself hold blanks or a closing
            // parenthesis, so the last one is taken. In "41 (a) b) T 1" the state is the T two
            // places after it.
            const qsizetype close = line.lastIndexOf(')');
            if (close > 0 && line.mid(close + 2, 1) == "T") return;
        }
        QThread::msleep(5);
    }
}

void TTestServer::Resume() { ::kill(static_cast<pid_t>(process_.processId()), SIGCONT); }

QSqlDatabase TTestServer::Db() {
    if (QSqlDatabase::contains(connectionName_)) return QSqlDatabase::database(connectionName_);
    QSqlDatabase db;
    if (databaseUri_.startsWith("sqlite:")) {
        db = QSqlDatabase::addDatabase("QSQLITE", connectionName_);
        db.setDatabaseName(DatabasePath());
        // Waits up to 5 seconds for a lock that the server holds instead of failing at once.
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
    } else {
        const QUrl url(databaseUri_);
        db = QSqlDatabase::addDatabase("QPSQL", connectionName_);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        // The path of the URL begins with a slash: /kov gives the name kov.
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(url.userName());
        db.setPassword(url.password());
    }
    if (!db.open()) Fatal("test database: " + db.lastError().text());
    return db;
}

QList<QVariantList> TTestServer::Query(const QString& sql, const QVariantList& params) {
    QSqlQuery q(Db());
    if (!q.prepare(sql)) Fatal(sql + ": " + q.lastError().text());
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) Fatal(sql + ": " + q.lastError().text());
    QList<QVariantList> rows;
    // A statement without a result set gives no rows here, which is how Exec can share this
    // method.
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        rows << row;
    }
    return rows;
}

void TTestServer::Exec(const QString& sql, const QVariantList& params) { Query(sql, params); }

void TTestServer::AddOperator(const QString& code, const QString& name, bool active) {
    Exec("INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, IDOPERATIVO) VALUES (?, ?, ?)",
         {code, name, active ? "A" : "I"});
}

void TTestServer::AddDay(const QString& code, const QDate& day, const QString& description) {
    // SQLite has no date type, so the day goes in as text such as 2021-12-25; PostgreSQL gets a
    // real date.
    const QVariant date = databaseUri_.startsWith("sqlite:") ? QVariant(day.toString(Qt::ISODate))
                                                             : QVariant(day);
    Exec("INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?)",
         {code, date, description});
}
