#include "ToolCommandLine.h"

#include "Commands.h"

namespace {

bool IsHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
           argument == QLatin1String("ajuda");
}

}  // namespace

bool TToolCommandLine::Parse(const QStringList& all, QString& error) {
    qsizetype at = 1;
    while (at < all.size() && !Commands::Find(all.at(at)) && !IsHelp(all.at(at))) ++at;
    if (at < all.size() && IsHelp(all.at(at))) {
        help = true;
        return true;
    }
    if (!session.Parse(all.mid(0, at), error)) return false;
    if (session.help) {
        help = true;
        return true;
    }
    if (at == all.size()) {
        error = QStringLiteral("Falta o comando.");
        return false;
    }
    command = all.at(at);
    arguments = all.mid(at + 1);
    help = arguments.contains(QStringLiteral("--help"));
    return true;
}

QString TToolCommandLine::HelpText() {
    QString text = QStringLiteral(
        "Uso: kov_ferioper [opções da sessão] COMANDO [argumentos]\n"
        "Ferramenta do administrador do Calendário de Dias não Úteis por Operador: feriados\n"
        "nacionais, importação e exportação, cópias. Fala com o servidor de aplicação como o\n"
        "kov_host; as opções da sessão são as dele (--servidor, --porta, --token-file, --banco)\n"
        "e vêm antes do comando.\n\n"
        "Comandos:\n");
    for (const TCommand& command : Commands::All())
        text += QStringLiteral("  %1\n").arg(QString::fromUtf8(command.usage));
    text += QStringLiteral(
        "\nCODIGOS: códigos separados por vírgula (--para pode se repetir). DATA: DD/MM/AAAA ou\n"
        "AAAA-MM-DD. Um dia que o operador já tem é mantido e informado, nunca substituído.\n"
        "Cada operador recebe suas inclusões numa só gravação: todas ou nenhuma.\n"
        "Saída: 0 sem falhas, 1 quando algo não foi gravado ou foi recusado, 2 para uma linha de\n"
        "comando inválida.\n\n"
        "Opções da sessão:\n");
    // The host's own list, less what only concerns its window.
    const QString hostHelp = THostOptions::HelpText();
    for (const QString& option : hostHelp.mid(hostHelp.indexOf(QStringLiteral("Opções:\n")))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                     .mid(1))
        if (!option.contains(QStringLiteral("--headless")) &&
            !option.contains(QStringLiteral("--open")) &&
            !option.contains(QStringLiteral("--help")))
            text += option + QLatin1Char('\n');
    return text;
}
