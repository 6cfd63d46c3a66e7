// historico CODIGO [--de DATA] [--ate DATA]: who changed which of the operator's days, and when,
// as the server's history holds it.
#include "CommandArguments.h"
#include "Commands.h"
#include "DateText.h"
#include "OperatorCode.h"
#include "PacketTable.h"
#include "RemoteCalendar.h"
#include "ToolContext.h"

namespace Commands {

// Prints the changes as a table, or a sentence when there are none; both count as success and
// return 0.
int History(const QStringList& arguments, TToolContext& context) {
    const TCommandArguments args(QStringLiteral("historico"),
                                 {{"de", "DATA", "Primeiro dia (sem ele, desde o começo)."},
                                  {"ate", "DATA", "Último dia (sem ele, até o fim)."}},
                                 1, 1, arguments);
    // Brought to the stored form before the server is asked, so a malformed code ends in EUsage
    // without a query.
    const QString code =
        OperatorCode::Stored(QStringLiteral("historico"), args.Positional().first());
    // An omitted bound becomes the earliest or latest day an OLE date can hold, so the query
    // always has two real dates. The message for an empty result shows these defaults too.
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
