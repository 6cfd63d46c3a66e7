/*
 * Pairs a running server process with a database and gives tests direct SQL access to it. A
 * constructor settles the database URI, and Launch starts the server on it and keeps the port it
 * reports. Query and Exec reach the same database through Db, which opens a Qt connection on first
 * use and returns it afterwards. The destructor stops the server, then drops an owned schema, then
 * removes the connection, in that order because the drop still needs the connection. Failures of
 * setup or SQL raise std::runtime_error through Fatal.
 */
#include "TestServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <stdexcept>

namespace {

void Fatal(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

}  // namespace

bool TTestServer::PostgreSQLAvailable() {
    // Looks at the variable alone; no connection is tried.
    return !qEnvironmentVariableIsEmpty("KOV_TEST_PG_URI");
}

TTestServer::TTestServer(Store store, const QStringList& extraArgs)
    : connectionName_(QUuid::createUuid().toString()) {
    if (!dir_.isValid()) Fatal("no temporary folder");
    if (store == Store::SQLite) {
        databaseUri_ = "sqlite:" + dir_.filePath("kov13000.sqlite");
    } else {
        const QString base = qEnvironmentVariable("KOV_TEST_PG_URI");
        // The plain URI is set first because Exec below opens the connection from it.
        if (base.isEmpty()) Fatal("KOV_TEST_PG_URI is not set");
        // A schema of its own, so that tests running at once never see one another's tables.
        databaseUri_ = base;
        // A name like kov_test_4711_ and 12 hexadecimal digits: no braces or hyphens, so it can
        // stand unquoted in SQL.
        schema_ = QStringLiteral("kov_test_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        Exec("CREATE SCHEMA " + schema_);
        // Adds libpq's options parameter, as in "?options=-c%20search_path%3Dkov_test_...", with
        // "&" in place of "?" when the URI already has parameters. The server's own connections
        // then work in the schema.
        databaseUri_ = base + (base.contains(u'?') ? u'&' : u'?') + "options=" +
                       QString::fromLatin1(QUrl::toPercentEncoding("-c search_path=" + schema_));
    }
    Launch(0, extraArgs);
}

TTestServer::TTestServer(const TTestServer& sharing, const QStringList& extraArgs)
    : connectionName_(QUuid::createUuid().toString()) {
    // schema_ stays empty here, so this server's destructor leaves the schema to `sharing`, which
    // owns it.
    databaseUri_ = sharing.databaseUri_;
    Launch(0, extraArgs);
}

void TTestServer::Launch(int port, const QStringList& extraArgs) {
    // The old process must be gone before the new one is built: a plain assignment would start the
    // new one first, and on a restart both would want the same port.
    process_.reset();
    process_ = std::make_unique<TServerProcess>(
        QStringList{"--database", databaseUri_, "--create-schema"} + extraArgs,
        static_cast<quint16>(port));
    if (!process_->Listening()) Fatal("kov_appserver did not report its port: " + process_->Log());
    // The port really taken, also when 0 was asked for; Restart uses it again.
    port_ = process_->Port();
}

void TTestServer::Restart(const QStringList& extraArgs) {
    Stop();
    Launch(port_, extraArgs);
}

void TTestServer::StartOnNewPort(const QStringList& extraArgs) {
    Stop();
    Launch(0, extraArgs);
}

bool TTestServer::WaitForExit(int milliseconds) {
    // The result is dropped because it is false for a crash too, while here a crashed server has
    // ended as well.
    if (Running()) process_->WaitForExit(nullptr, milliseconds);
    return !Running();
}

QString TTestServer::Help() {
    QProcess help;
    help.start(QStringLiteral(KOV_APPSERVER_BIN), {"--help"});
    help.waitForFinished(10000);
    return QString::fromUtf8(help.readAllStandardOutput() + help.readAllStandardError());
}

TTestServer::~TTestServer() {
    if (Running()) {
        // A paused process does not act on SIGTERM until it is continued, so Stop would wait in
        // vain. For a server that is not paused this changes nothing.
        Resume();
        Stop();
    }
    if (!schema_.isEmpty()) Exec("DROP SCHEMA " + schema_ + " CASCADE");
    if (QSqlDatabase::contains(connectionName_)) {
        // The handle is a temporary that is gone by the next line; removeDatabase wants no handle
        // of the connection left in use.
        QSqlDatabase::database(connectionName_).close();
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

QString TTestServer::DatabasePath() const {
    // Drops the 7 characters of "sqlite:", so "sqlite:/tmp/a.sqlite" gives "/tmp/a.sqlite".
    return databaseUri_.startsWith("sqlite:") ? databaseUri_.mid(7) : QString();
}

void TTestServer::Stop() {
    if (Running()) process_->Terminate();
}

void TTestServer::Kill() {
    if (process_) process_->Kill();
}

QSqlDatabase TTestServer::Db() {
    // The name is a UUID made for this object, so several servers in one test keep separate
    // connections.
    if (QSqlDatabase::contains(connectionName_)) return QSqlDatabase::database(connectionName_);
    QSqlDatabase db;
    if (databaseUri_.startsWith("sqlite:")) {
        db = QSqlDatabase::addDatabase("QSQLITE", connectionName_);
        db.setDatabaseName(DatabasePath());
        // The server writes to the same file; a statement that finds it locked waits up to five
        // seconds before it fails.
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
    } else {
        const QUrl url(databaseUri_);
        db = QSqlDatabase::addDatabase("QPSQL", connectionName_);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        // The path is "/name"; the database is what follows the slash.
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(url.userName());
        db.setPassword(url.password());
    }
    if (!db.open()) Fatal("test database: " + db.lastError().text());
    // The URI's options are not carried over to this connection, so its search path is set here.
    // PostgreSQL accepts a schema that does not exist yet, as when the constructor is about to
    // create it.
    if (!schema_.isEmpty()) QSqlQuery(db).exec("SET search_path TO " + schema_);
    return db;
}

QList<QVariantList> TTestServer::Query(const QString& sql, const QVariantList& params) {
    QSqlQuery q(Db());
    if (!q.prepare(sql)) Fatal(sql + ": " + q.lastError().text());
    // Values fill the ? placeholders in list order.
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) Fatal(sql + ": " + q.lastError().text());
    QList<QVariantList> rows;
    // A statement that returns no rows, such as an INSERT, leaves the list empty.
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        rows << row;
    }
    return rows;
}

// PostgreSQL prepares no DDL: a statement without parameters runs as it is.
void TTestServer::Exec(const QString& sql, const QVariantList& params) {
    if (!params.isEmpty()) {
        Query(sql, params);
        return;
    }
    QSqlQuery q(Db());
    if (!q.exec(sql)) Fatal(sql + ": " + q.lastError().text());
}

void TTestServer::AddOperator(const QString& code, const QString& name, bool active) {
    Exec("INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, IDOPERATIVO) VALUES (?, ?, ?)",
         {code, name, active ? "A" : "I"});
}

void TTestServer::AddDay(const QString& code, const QDate& day, const QString& description) {
    // SQLite has no date type, so the day goes in as ISO text such as "2024-03-09"; PostgreSQL
    // gets a real date.
    const QVariant date =
        databaseUri_.startsWith("sqlite:") ? QVariant(day.toString(Qt::ISODate)) : QVariant(day);
    Exec("INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?)",
         {code, date, description});
}
