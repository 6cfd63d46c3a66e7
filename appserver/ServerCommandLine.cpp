/*
 * Joins the option tables of the server's settings and of the administrator's commands into one
 * list for a parser. Callers that need only one group ask settings() or commands(); describe()
 * registers both together with the description.
 */
#include "ServerCommandLine.h"

#include <QCommandLineParser>

#include "ConfigFile.h"
#include "admin/AdminCommand.h"
#include "net/TlsSettings.h"

namespace kov::appserver {

QString ServerCommandLine::description() {
    return QStringLiteral(
        "Servidor de aplicação do calendário de dias não úteis por operador (KOV13000): "
        "serve o módulo \"KOV13000.rdmCalendOper\" em JSON-RPC 2.0 sobre TCP.");
}

QList<QCommandLineOption> ServerCommandLine::settings(ServerOptions::Defaults defaults) {
    return ServerOptions::options(defaults) + TlsSettings::options() + ConfigFile::options();
}

QList<QCommandLineOption> ServerCommandLine::commands() {
    return AdminCommand::options();
}

void ServerCommandLine::describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(description());
    // settings() is called without an argument, so the help shows this machine's defaults.
    parser.addOptions(settings() + commands());
}

}  // namespace kov::appserver
