// The host's command line:
//   --operador CODIGO    --servidor ENDERECO (127.0.0.1)    --porta PORTA (8731)
//   --token-file ARQUIVO    --banco URI (the server's default SQLite file)    --headless    --open
//   -h, --help    -v, --version
// Every text is in Portuguese, the help included (built here rather than by Qt, whose own
// words would be English).
#pragma once

#include <QString>
#include <QStringList>

struct THostOptions {
    QString operador;
    QString servidor = QStringLiteral("127.0.0.1");
    int porta = 8731;
    QString tokenFile;
    // The general database ("sqlite:PATH" or a postgresql:// address); by default the SQLite file
    // that the application server uses by default, so that one demo file serves both.
    QString banco = DefaultGeneralDatabase();
    bool headless = false;
    bool open = false;
    bool help = false;
    bool version = false;

    // Reads the arguments (the program name first); false with the reason on a bad line.
    // Needs no application object, so that the line decides which one to create.
    bool Parse(const QStringList& arguments, QString& error);
    static QString HelpText();
    static QStringList ArgumentsOf(int argc, char** argv);
    static QString DefaultGeneralDatabase();
};
