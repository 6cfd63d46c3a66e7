/*
 * Keeps the options in one table and derives everything else from it. Options turns the rows into
 * Qt options, which Describe gives to a parser and OptionsHelp prints. Parse reads a line through
 * that parser, copies the values into the fields, and checks the port and server list before
 * accepting. Fields with a default other than empty or false are overwritten only when their
 * option was given.
 */
#include "HostOptions.h"

#include <QCommandLineParser>
#include <QStandardPaths>
#include <array>

#include "net/ServerList.h"

namespace {

struct TOptionSpec {
    const char* names;  // comma-separated, short names first
    const char* value;  // empty for a flag
    const char* description;
};

// The count is part of the type: a row added without raising it does not compile, and a count too
// high leaves rows of null pointers. Parse looks options up by these long names, so renaming one
// means changing it there too. The help lists them in this order.
constexpr std::array<TOptionSpec, 12> kOptions{{
    {"operador", "CODIGO", "Código do operador da sessão (seu nome vem do banco de dados geral)."},
    {"servidor", "ENDERECO",
     "Endereço do servidor de aplicação (padrão 127.0.0.1); vários separados por vírgula, cada um "
     "com :PORTA opcional (a:8731,b:8731)."},
    {"porta", "PORTA", "Porta dos servidores indicados sem porta (padrão 8731)."},
    {"sem-reconexao", "",
     "Não refaz a conexão perdida com o servidor de aplicação: a chamada falha e a tela precisa "
     "ser aberta de novo."},
    {"tls", "", "Conecta aos servidores de aplicação com TLS, verificando o certificado e o nome."},
    {"tls-ca", "ARQUIVO",
     "Autoridades (PEM) em que confiar no lugar das do sistema para o certificado do servidor; "
     "implica --tls."},
    {"token-file", "ARQUIVO", "Arquivo com o token de acesso exigido pelo servidor."},
    {"banco", "URI",
     "Banco de dados geral: sqlite:CAMINHO ou postgresql://usuário@host:porta/banco (padrão: o "
     "arquivo SQLite do servidor de aplicação, na pasta de dados)."},
    {"headless", "", "Sem interface gráfica (para ferramentas e testes)."},
    {"open", "", "Abre o Calendário de Dias não Úteis por Operador ao iniciar."},
    {"h,help", "", "Mostra esta ajuda."},
    {"v,version", "", "Mostra a versão."},
}};

// "h,help" gives h and then help, an order that callers taking the last name as the long one rely
// on.
QStringList NamesOf(const TOptionSpec& option) {
    return QString::fromLatin1(option.names).split(QLatin1Char(','));
}

}  // namespace

// The generic data folder does not depend on the application's name, so programs with different
// names arrive at the same file.
QString THostOptions::DefaultGeneralDatabase() {
    return QStringLiteral("sqlite:%1/kov13000/kov13000.sqlite")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

// Reads argv directly instead of asking Qt, as no application object need exist yet.
QStringList THostOptions::ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString THostOptions::HelpText() {
    QString text = QStringLiteral(
        "Uso: kov_host [opções]\n"
        "Sistema de Pessoal e Folha de Pagamento: carrega o módulo Pkg_KOV13000.\n\n"
        "Opções:\n");
    return text + OptionsHelp(Options());
}

QString THostOptions::OptionsHelp(const QList<QCommandLineOption>& options) {
    QString text;
    for (const QCommandLineOption& option : options) {
        QStringList shown;
        for (const QString& name : option.names())
            shown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = shown.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) left += QLatin1Char(' ') + option.valueName();
        // The negative width pads on the right: "--porta PORTA" has 13 characters and gets 13
        // spaces. A longer left side is not cut; it only pushes its description along.
        text += QStringLiteral("  %1 %2\n").arg(left, -26).arg(option.description());
    }
    return text;
}

QList<QCommandLineOption> THostOptions::Options() {
    QList<QCommandLineOption> options;
    // An empty value name is what makes Qt treat the option as a flag. Descriptions are decoded as
    // UTF-8 because they have accents, while names and value names are plain ASCII.
    for (const TOptionSpec& option : kOptions)
        options.append(QCommandLineOption(NamesOf(option), QString::fromUtf8(option.description),
                                          QString::fromLatin1(option.value)));
    return options;
}

void THostOptions::Describe(QCommandLineParser& parser) {
    // With this mode "-tls" means --tls; Qt's default would read it as the short options t, l and
    // s.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(Options());
}

bool THostOptions::Parse(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    Describe(parser);
    // parse is used rather than process, which would print Qt's own message and end the program.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) {
            error = QStringLiteral("Falta o valor de uma opção.");
        } else {
            // The parser returns names without their dashes, so they are put back for the message:
            // "x" is shown as "-x", "xyz" as "--xyz".
            const QString dashes = unknown.first().size() == 1 ? "-" : "--";
            error = QStringLiteral("Opção desconhecida: %1%2").arg(dashes, unknown.first());
        }
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error =
            QStringLiteral("Argumento inesperado: %1").arg(parser.positionalArguments().first());
        return false;
    }
    help = parser.isSet(QStringLiteral("help"));
    version = parser.isSet(QStringLiteral("version"));
    headless = parser.isSet(QStringLiteral("headless"));
    open = parser.isSet(QStringLiteral("open"));
    // The option is a negative, the field a positive: without --sem-reconexao it is true.
    reconexao = !parser.isSet(QStringLiteral("sem-reconexao"));
    tlsCa = parser.value(QStringLiteral("tls-ca"));
    // Naming an authorities file is enough to turn TLS on, so it can never be given and then
    // silently ignored.
    tls = parser.isSet(QStringLiteral("tls")) || !tlsCa.isEmpty();
    operador = parser.value(QStringLiteral("operador")).trimmed();
    tokenFile = parser.value(QStringLiteral("token-file"));
    // Guarded by isSet because value returns an empty text for an absent option, which would wipe
    // out the default.
    if (parser.isSet(QStringLiteral("banco"))) banco = parser.value(QStringLiteral("banco"));
    if (parser.isSet(QStringLiteral("servidor")))
        servidor = parser.value(QStringLiteral("servidor"));
    if (parser.isSet(QStringLiteral("porta"))) {
        bool ok = false;
        porta = parser.value(QStringLiteral("porta")).toInt(&ok);
        // Text that is not a number clears ok, and the range check catches the rest: 0 and 70000
        // are refused, 1 and 65535 accepted.
        if (!ok || porta < 1 || porta > 65535) {
            error = QStringLiteral("Porta inválida: %1").arg(parser.value(QStringLiteral("porta")));
            return false;
        }
    }
    // Parsed here only to check it, and the result is dropped: servidor stays as text. The port
    // must be read first, since names without one take it. The general message is for an empty
    // list that came back with no reason of its own.
    if (ParseServerList(servidor, porta, &error).empty()) {
        if (error.isEmpty())
            error = QStringLiteral("Informe o servidor de aplicação (--servidor).");
        return false;
    }
    return true;
}
