// historico CODIGO [--de DATA] [--ate DATA]: who changed which of the operator's days, and when,
// as the server's history holds it; historico [CODIGO] --expurgar-antes DATA: the administrator's
// purge of what the history recorded before a day, itself recorded by the server.
#include "CommandArguments.h"
#include "Commands.h"
#include "DateText.h"
#include "OperatorCode.h"
#include "PacketTable.h"
#include "RemoteCalendar.h"
#include "ToolContext.h"

namespace Commands {

namespace {

int Purge(const TCommandArguments& args, TToolContext& context) {
    if (args.IsSet("de") || args.IsSet("ate"))
        throw EUsage(
            QStringLiteral("historico: --expurgar-antes não se combina com --de nem --ate."));
    const QString code = args.Positional().isEmpty()
                             ? QString()
                             : OperatorCode::Stored(args.Command(), args.Positional().first());
    const QDate before = args.Day("expurgar-antes");
    const qint64 erased = context.Calendar().PurgeHistory(code, before);
    context.Console().out << QStringLiteral(
                                 "Histórico expurgado (%1): %2 registro(s) anteriores a "
                                 "%3; o expurgo ficou registrado no histórico.\n")
                                 .arg(code.isEmpty() ? QStringLiteral("todos os operadores")
                                                     : QStringLiteral("operador %1").arg(code))
                                 .arg(erased)
                                 .arg(DateText::Show(before));
    return 0;
}

}  // namespace

int History(const TCommandArguments& args, TToolContext& context) {
    if (args.IsSet("expurgar-antes")) return Purge(args, context);
    if (args.Positional().isEmpty())
        throw EUsage(QStringLiteral("historico: informe o código do operador."));
    const QString code = OperatorCode::Stored(args.Command(), args.Positional().first());
    const QDate first = args.IsSet("de") ? args.Day("de") : QDate(100, 1, 1);
    const QDate last = args.IsSet("ate") ? args.Day("ate") : QDate(9999, 12, 31);
    const kov::wire::DataPacket rows = context.Calendar().History(code, first, last);
    if (rows.rows().isEmpty())
        context.Console().out << QStringLiteral("Nenhuma alteração registrada de %1 a %2.\n")
                                     .arg(DateText::Show(first), DateText::Show(last));
    else
        context.Console().out << PacketTable::Render(rows);
    return 0;
}

}  // namespace Commands
