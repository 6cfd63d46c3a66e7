// The command-line options of kov_appserver.
#pragma once

#include <QCommandLineOption>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "net/ConnectionLimits.h"
#include "storage/DatabaseUri.h"

class QCommandLineParser;

namespace kov::appserver {

struct ServerOptions {
    QHostAddress listenAddress{QHostAddress::LocalHost};
    qint64 port = 8731;  // 0: any free port, reported in the "listening on" line
    QString database;    // a DatabaseUri text
    QString tokenFile;   // empty: no token required
    // The HTTP port (health, metrics, calendar subscriptions); off without --http-listen.
    std::optional<QHostAddress> httpAddress;
    qint64 httpPort = 0;    // 0: any free port, reported in the "http listening on" line
    QString httpPublicUrl;  // empty: made of the HTTP address and port
    bool createSchema = false;
    bool demoData = false;  // implies createSchema
    // I/O threads, each with its own event loop and its own database connection; without
    // --threads, defaultThreadCount() of the database's backend.
    qint64 threads = defaultThreadCount(Backend::Sqlite);
    ConnectionLimits limits;
    qint64 lockWaitMilliseconds = 10000;  // SQLite: wait for another process's write lock
    qint64 testExitAfterCommit = 0;       // test builds only; 0: off
    qint64 testWithoutFeatures = 0;       // test builds only; 1: Open lists no features

    // SQLite: the number of processors, and at least two, so that one slow call never holds
    // every client. PostgreSQL: four times that, at most 64. A thread's calls run one at a time
    // on its one connection, and a PostgreSQL commit waits on the disk's flush, not on a
    // processor: PostgreSQL flushes the commits of many connections at once, so more
    // connections than processors commit more saves per second. Each thread holds one of
    // PostgreSQL's max_connections (100 by default).
    static qint64 defaultThreadCount(Backend backend);
    // How the help texts state a default that depends on the machine or the user (--threads,
    // --database): with this machine's values (--help), or in general words (the man page).
    enum class Defaults { OfThisMachine, InGeneral };
    // The options, with their Portuguese help texts: the one table of --help, of the man page, of
    // the parser and of the settings file's keys.
    static QList<QCommandLineOption> options(Defaults defaults = Defaults::OfThisMachine);
    // Declares the options on `parser`.
    static void describe(QCommandLineParser& parser);
    // The options of a parsed command line; a Portuguese reason for a value that does not fit.
    static std::variant<ServerOptions, QString> read(const QCommandLineParser& parser);
};

}  // namespace kov::appserver
