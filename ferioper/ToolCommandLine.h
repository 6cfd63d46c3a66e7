// kov_ferioper's command line: the host's session options first (read by the host's own parser,
// so the server, token file and general database are named as for kov_host), then a command and
// its arguments:
//   kov_ferioper [--servidor ENDERECO] [--porta PORTA] [--token-file ARQUIVO] [--banco URI]
//                COMANDO [argumentos]
#pragma once

#include <QStringList>

#include "HostOptions.h"

struct TToolCommandLine {
    THostOptions session;
    QString command;
    QStringList arguments;
    bool help = false;

    // The arguments with the program name first; false with the reason on a bad line.
    bool Parse(const QStringList& all, QString& error);
    static QString HelpText();
};
