// The command-line options of kov_appserver.
#pragma once

#include <QHostAddress>
#include <QString>
#include <variant>

class QCommandLineParser;

namespace kov::appserver {

struct ServerOptions {
    QHostAddress listenAddress{QHostAddress::LocalHost};
    quint16 port = 8731;  // 0: any free port, reported in the "listening on" line
    QString database;     // a DatabaseUri text
    QString tokenFile;    // empty: no token required
    bool createSchema = false;
    bool demoData = false;  // implies createSchema
    int maxConnections = 64;
    qsizetype maxMessageBytes = 1024 * 1024;
    int lockWaitMilliseconds = 10000;  // SQLite: wait for another process's write lock
    long long testExitAfterCommit = 0;  // test builds only; 0: off

    // Declares the options (with their Portuguese help texts) on `parser`.
    static void describe(QCommandLineParser& parser);
    // The options of a parsed command line; a Portuguese reason for a value that does not fit.
    static std::variant<ServerOptions, QString> read(const QCommandLineParser& parser);
};

}  // namespace kov::appserver
