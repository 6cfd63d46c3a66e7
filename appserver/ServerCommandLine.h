// kov_appserver's whole command line as one table, for the program's parser and --help and for
// its man page alike: the server's settings (ServerOptions, TlsSettings, ConfigFile) and the
// administrator's commands (AdminCommand). -h/--help and -v/--version are the program's own
// (main.cpp).
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include "ServerOptions.h"

class QCommandLineParser;

namespace kov::appserver {

class ServerCommandLine {
public:
    static QString description();
    static QList<QCommandLineOption> settings(
        ServerOptions::Defaults defaults = ServerOptions::Defaults::OfThisMachine);
    static QList<QCommandLineOption> commands();
    // The description and every option, on `parser`.
    static void describe(QCommandLineParser& parser);
};

}  // namespace kov::appserver
