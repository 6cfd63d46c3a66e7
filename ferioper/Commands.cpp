/*
 * Keeps the table of the tool's commands and runs its entries. A name goes through Find to its
 * entry, whose Run parses the arguments against that entry's own options and limits and then calls
 * its function. Parsing and dispatch thus rest on the same row, and a new command needs a row here
 * and a function declared in the header.
 */
#include "Commands.h"

#include "HolidayOptions.h"
#include "Targets.h"

int TCommand::Run(const QStringList& arguments, TToolContext& context) const {
    // Built before the function is called, so arguments that do not fit raise EUsage with no work
    // done. The functions count on this: copiar declares 2 and 2, and Copy reads positional 0 and
    // 1 without checking the size.
    const TCommandArguments read(QString::fromLatin1(name), options, minPositional, maxPositional,
                                 arguments);
    return run(read, context);
}

namespace Commands {

const std::vector<TCommand>& All() {
    // Built on the first call and kept until the program ends, so the pointers Find returns stay
    // valid. The option names are the keys the functions look up, as Apply does with "de" and
    // "ate", so a rename must reach both places. The limits cover only positional arguments; which
    // options go together is left to the function, as when Apply refuses --feriados along with
    // --de.
    static const std::vector<TCommand> commands{
        {"feriados",
         "feriados ANO [--facultativos]",
         "Lista os feriados nacionais do ano.",
         {HolidayOptions::kOptional},
         1,
         1,
         &Holidays},
        {"aplicar",
         "aplicar (--feriados ANO [--facultativos] | --de DATA --ate DATA --descricao TEXTO)\n"
         "          (--para CODIGOS | --todos) [--simular]",
         "Marca os feriados de um ano, ou um intervalo de datas, para os operadores.",
         Targets::WithWriteOptions({
             {"feriados", "ANO", "Os feriados nacionais do ano."},
             HolidayOptions::kOptional,
             {"de", "DATA", "Primeiro dia do intervalo (DD/MM/AAAA)."},
             {"ate", "DATA", "Último dia do intervalo."},
             {"descricao", "TEXTO", "Descrição de cada dia do intervalo (até 40 caracteres)."},
         }),
         0, 0, &Apply},
        {"exportar",
         "exportar CODIGO [--ano ANO] [--formato ical|csv] [--arquivo ARQUIVO]",
         "Exporta os dias de um operador em iCalendar ou CSV.",
         {{"ano", "ANO", "Só os dias desse ano."},
          {"formato", "FORMATO", "ical (iCalendar, o padrão) ou csv."},
          {"arquivo", "ARQUIVO", "Arquivo de saída (sem ele, a saída padrão)."}},
         1,
         1,
         &Export},
        {"importar", "importar ARQUIVO [--formato ical|csv] (--para CODIGOS | --todos) [--simular]",
         "Importa dias de um arquivo para os operadores.",
         Targets::WithWriteOptions(
             {{"formato", "FORMATO", "ical ou csv (sem ele, pela extensão)."}}),
         1, 1, &Import},
        {"copiar", "copiar CODIGO ANO (--para CODIGOS | --todos) [--simular]",
         "Copia os dias de um operador num ano para outros operadores.",
         Targets::WithWriteOptions({}), 2, 2, &Copy},
        {"historico",
         "historico CODIGO [--de DATA] [--ate DATA]\n"
         "          historico [CODIGO] --expurgar-antes DATA",
         "Mostra o histórico de alterações dos dias de um operador, ou expurga o histórico "
         "anterior a um dia.",
         {{"de", "DATA", "Primeiro dia (sem ele, desde o começo)."},
          {"ate", "DATA", "Último dia (sem ele, até o fim)."},
          {"expurgar-antes", "DATA",
           "Expurga o histórico gravado antes desse dia (do operador, ou de todos sem CODIGO)."}},
         0,
         1,
         &History},
        {"assinatura",
         "assinatura criar CODIGO | assinatura listar CODIGO\n"
         "          assinatura revogar CODIGO [ID]",
         "Cria, lista ou revoga as assinaturas de calendário do operador: o endereço que um "
         "programa de calendário assina para ver os dias do operador, servido pelo porto HTTP "
         "que o kov_appserver liga com a opção http-listen. O endereço, com o token, é mostrado "
         "uma única vez, também na forma webcal://; o servidor guarda só o hash do token. "
         "Revogada, uma assinatura passa a receber 404, como um token errado.",
         {},
         2,
         3,
         &Subscription},
    };
    return commands;
}

const TCommand* Find(const QString& name) {
    // The match is exact, case included: "Copiar" finds nothing, and the caller gets a null to
    // check.
    for (const TCommand& command : All())
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

}  // namespace Commands
