// The host's command line:
//   --operador CODIGO    --servidor ENDERECO[:PORTA][,...] (127.0.0.1)    --porta PORTA (8731)
//   --sem-reconexao    --tls    --tls-ca ARQUIVO    --token-file ARQUIVO    --banco URI (the
//   server's default SQLite file)    --headless    --open    -h, --help    -v, --version
// Every text is in Portuguese, the help included (built here rather than by Qt, whose own
// words would be English).
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;

struct THostOptions {
    QString operador;
    QString servidor = QStringLiteral("127.0.0.1");
    // Names without a port of their own take porta; the list reaches the connection as is.
    int porta = 8731;
    // Off: a call that finds its connection lost fails, as when the screen had one connect only.
    bool reconexao = true;
    // TLS to the servers, their certificates checked against the system's authorities or, with
    // tlsCa (which implies tls), against the authorities of that PEM file only.
    bool tls = false;
    QString tlsCa;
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
    // The lines of a help that list the options, one each.
    static QString OptionsHelp(const QList<QCommandLineOption>& options);
    // The one table of the options: of Parse, --help, the man page and the settings file's keys.
    static QList<QCommandLineOption> Options();
    // Adds the options of the table to `parser`, for Parse and for the settings file's keys.
    static void Describe(QCommandLineParser& parser);
    static QStringList ArgumentsOf(int argc, char** argv);
    static QString DefaultGeneralDatabase();
};
