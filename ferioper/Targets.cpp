/*
 * Turns the shared write options into a list of operators and runs the write over it.
 * WithWriteOptions declares the options that Operators and Write later read, so their names must
 * agree. Operators settles the whole list before the run is built, so a bad code or an empty list
 * stops the command before anything is written.
 */
#include "Targets.h"

#include "OperatorCode.h"
#include "OperatorDirectory.h"
#include "ToolContext.h"
#include "WriteRun.h"
#include "core/Exceptions.h"
#include "data/GeneralDatabase.h"

namespace Targets {

namespace {

QStringList Operators(const TCommandArguments& arguments, TToolContext& context,
                      const QString& except) {
    const bool all = arguments.IsSet("todos");
    QStringList given;
    for (const QString& typed : arguments.List("para"))
        given << OperatorCode::Stored(arguments.Command(), typed);
    if (all == !given.isEmpty())
        throw EUsage(
            QStringLiteral("Informe os operadores com --para CODIGO[,CODIGO...] ou "
                           "--todos (um dos dois)."));
    // Opened only once the command line holds up, so a usage error needs no database; the lookups
    // below depend on it.
    context.OpenGeneralDatabase();
    QStringList operators =
        all ? OperatorDirectory::ActiveOperators() : OperatorDirectory::Known(given);
    // Removed after the lookup, so naming only the excepted operator in --para leaves an empty
    // list and raises below.
    operators.removeAll(except);
    if (operators.isEmpty())
        throw Exception(
            // Most likely the wrong database (the service's own, say, whose OPERADOR is empty).
            all ? QStringLiteral("Nenhum operador ativo no banco de dados geral "
                                 "(%1)%2: nada foi gravado. Indique o banco geral com --banco "
                                 "ou na chave banco de kov_host.conf (~/.config/kov13000/ ou "
                                 "/etc/kov13000/).")
                      .arg(dtmDBGeral::DisplayName(),
                           except.isEmpty() ? QString() : QStringLiteral(" além de %1").arg(except))
                : QStringLiteral("Nenhum operador de destino além de %1: nada foi "
                                 "gravado.")
                      .arg(except));
    return operators;
}

}  // namespace

std::vector<TOptionSpec> WithWriteOptions(std::vector<TOptionSpec> own) {
    own.push_back({"para", "CODIGOS", "Operadores de destino (códigos separados por vírgula)."});
    own.push_back({"todos", "", "Todos os operadores ativos do banco de dados geral."});
    own.push_back({"simular", "", "Mostra o que mudaria, sem gravar nada."});
    return own;
}

int Write(const TCommandArguments& arguments, TToolContext& context, const TDayOffList& days,
          const QString& except, const QStringList& notes) {
    const QStringList operators = Operators(arguments, context, except);
    const TWriteMode mode = arguments.IsSet("simular") ? TWriteMode::Simulate : TWriteMode::Write;
    TWriteRun run(context.Calendar(), context.Console(), mode);
    // A false result from the run becomes exit code 1, in a simulation as in a real write.
    return run.Run(operators, days, notes) ? 0 : 1;
}

}  // namespace Targets
