/*
 * Splits the tool's line in two at the first word that names a command or asks for help. What
 * comes before goes through the host's settings file and then the host's own option parser. What
 * comes after is left unread in arguments for the command itself. The help text is put together
 * from the same command and option tables that parsing uses, so the two cannot drift apart.
 */
#include "ToolCommandLine.h"

#include "Commands.h"
#include "HostSettingsFile.h"

namespace {

bool IsHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
           argument == QLatin1String("ajuda");
}

}  // namespace

// For "kov_ferioper --porta 9000 X a", with X a command, the scan stops at 3: the session parser
// gets the first three words, command is X and arguments holds only "a". Index 0 is the program
// name, which the session parser expects first, so the scan starts at 1 and mid(0, at) keeps it.
bool TToolCommandLine::Parse(const QStringList& all, QString& error) {
    qsizetype at = 1;
    while (at < all.size() && !Commands::Find(all.at(at)) && !IsHelp(all.at(at))) ++at;
    if (at < all.size() && IsHelp(all.at(at))) {
        help = true;
        return true;
    }
    // The session's settings come from the host's settings file as for the host itself, so that
    // on any machine the tool finds the server and the general database the host would.
    const std::optional<QStringList> sessionArguments =
        THostSettingsFile::EffectiveArguments(all.mid(0, at), error);
    // Whichever of the two steps fails has put its reason in error; the second is not tried after
    // the first fails.
    if (!sessionArguments || !session.Parse(*sessionArguments, error)) return false;
    if (session.help) {
        help = true;
        return true;
    }
    // Tested after the session options, so a bad option is reported before a missing command; it
    // also keeps the at(at) below in range.
    if (at == all.size()) {
        error = QStringLiteral("Falta o comando.");
        return false;
    }
    command = all.at(at);
    arguments = all.mid(at + 1);
    // Help asked for after the command gives the general help too, and the command is not run.
    help = arguments.contains(QStringLiteral("--help"));
    return true;
}

QList<QCommandLineOption> TToolCommandLine::SessionOptions() {
    // What only concerns the host's window, and the commands of its own command line, stay out.
    const QStringList hostOnly{QStringLiteral("headless"), QStringLiteral("open"),
                               QStringLiteral("help"), QStringLiteral("version")};
    QList<QCommandLineOption> options;
    // The comparison uses the last name because the host's table puts short names first: "h,help"
    // is matched as "help".
    for (const QCommandLineOption& option : THostOptions::Options())
        if (!hostOnly.contains(option.names().last())) options.append(option);
    return options;
}

QList<QCommandLineOption> TToolCommandLine::OptionsOf(const TCommand& command) {
    QList<QCommandLineOption> options;
    for (const TOptionSpec& option : command.options) options.append(ToOption(option));
    return options;
}

QString TToolCommandLine::HelpText() {
    QString text = QStringLiteral(
        "Uso: kov_ferioper [opções da sessão] COMANDO [argumentos]\n"
        "Ferramenta do administrador do Calendário de Dias não Úteis por Operador: feriados\n"
        "nacionais, importação e exportação, cópias. Fala com o servidor de aplicação como o\n"
        "kov_host; as opções da sessão são as dele (--servidor, --porta, --token-file, --banco)\n"
        "e vêm antes do comando.\n\n"
        "Comandos:\n");
    for (const TCommand& command : Commands::All()) {
        text += QStringLiteral("\n  %1\n    %2\n")
                    .arg(QString::fromUtf8(command.usage), QString::fromUtf8(command.summary));
        // Skipping empty parts drops the piece after the final line break, so a command without
        // options adds no blank line.
        for (const QString& line :
             THostOptions::OptionsHelp(OptionsOf(command)).split(u'\n', Qt::SkipEmptyParts))
            text += QStringLiteral("  %1\n").arg(line);
    }
    text += QStringLiteral(
        "\nCODIGOS: códigos separados por vírgula (--para pode se repetir). DATA: DD/MM/AAAA ou\n"
        "AAAA-MM-DD. Um dia que o operador já tem é mantido e informado, nunca substituído.\n"
        "Cada operador recebe suas inclusões numa só gravação: todas ou nenhuma.\n"
        "Saída: 0 sem falhas, 1 quando algo não foi gravado ou foi recusado, 2 para uma linha de\n"
        "comando inválida.\n\n"
        "Opções da sessão:\n");
    return text + THostOptions::OptionsHelp(SessionOptions()) + THostSettingsFile::HelpText();
}
