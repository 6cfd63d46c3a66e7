// copiar CODIGO ANO: one operator's days of a year written to the operators named (the source
// itself left out).
#include "CommandArguments.h"
#include "Commands.h"
#include "OperatorCode.h"
#include "RemoteCalendar.h"
#include "Targets.h"
#include "ToolContext.h"

namespace Commands {

int Copy(const TCommandArguments& args, TToolContext& context) {
    const QString source = OperatorCode::Stored(QStringLiteral("copiar"), args.Positional().at(0));
    const int year = args.Year(args.Positional().at(1), 100);
    const TDayOffList days = DaysOfYear(context.Calendar().Days(source), year);
    return Targets::Write(args, context, days, source);
}

}  // namespace Commands
