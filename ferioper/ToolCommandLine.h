// kov_ferioper's command line: the host's session options first (read by the host's own parser,
// after the host's settings file, so the server, token file and general database are named as for
// kov_host), then a command and its arguments:
//   kov_ferioper [--servidor ENDERECO] [--porta PORTA] [--token-file ARQUIVO] [--banco URI]
//                COMANDO [argumentos]
#pragma once

#include <QStringList>

#include "Commands.h"
#include "HostOptions.h"

struct TToolCommandLine {
    THostOptions session;
    QString command;
    QStringList arguments;
    bool help = false;

    // The arguments with the program name first; false with the reason on a bad line.
    bool Parse(const QStringList& all, QString& error);
    static QString HelpText();
    // The host's options that name the session (server, token, general database, connection), the
    // ones the tool takes before its command.
    static QList<QCommandLineOption> SessionOptions();
    // A command's options, as --help and the man page list them.
    static QList<QCommandLineOption> OptionsOf(const TCommand& command);
};
