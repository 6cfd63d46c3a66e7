// kov_ferioper(1): each command with its usage, summary and options, and the session's options.
#include "ManPage.h"
#include "ToolCommandLine.h"

namespace {

// A line of the help's usage that starts with the command's name is a usage of its own; any other
// line goes on with the one before (the page's lines are roff's to fill).
QStringList Usages(const TCommand& command) {
    QStringList usages;
    for (const QString& line : QString::fromUtf8(command.usage).split(u'\n')) {
        const QString words = line.simplified();
        if (usages.isEmpty() || words.startsWith(QLatin1String(command.name) + u' '))
            usages << words;
        else
            usages.last() += u' ' + words;
    }
    return usages;
}

QString commandList() {
    QString list;
    for (const TCommand& command : Commands::All()) {
        list += kov::manpage::entry(Usages(command), QString::fromUtf8(command.summary));
        const QString options = kov::manpage::optionList(TToolCommandLine::OptionsOf(command));
        if (!options.isEmpty()) list += QStringLiteral(".RS\n%1.RE\n").arg(options);
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    return kov::manpage::generate(argc, argv,
                                  {{QStringLiteral("COMANDOS"), commandList()},
                                   {QStringLiteral("OPCOES_SESSAO"),
                                    kov::manpage::optionList(TToolCommandLine::SessionOptions())}});
}
