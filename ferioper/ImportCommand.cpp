// importar ARQUIVO: the days of an iCalendar or CSV file written to the operators named, the
// summary saying what the reading noted (cancelled events skipped, the encoding). A file that
// does not parse, or has a description too long, is refused as a whole with its lines, and
// nothing is written.
#include <QFile>

#include "CommandArguments.h"
#include "Commands.h"
#include "DayFile.h"
#include "Targets.h"
#include "ToolContext.h"

namespace Commands {

int Import(const TCommandArguments& args, TToolContext& context) {
    const QString path = args.Positional().first();
    const TDayFileFormat format = DayFile::FormatOf(args.Value("formato"), path, std::nullopt);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    const TFileReading reading = DayFile::Read(format, file.readAll());
    if (reading.Refused()) {
        context.Console().err
            << QStringLiteral("O arquivo %1 foi recusado; nada foi gravado.\n").arg(path);
        for (const QString& error : reading.Errors())
            context.Console().err << QStringLiteral("  %1\n").arg(error);
        return 1;
    }
    return Targets::Write(args, context, reading.Days(), {}, reading.Notes());
}

}  // namespace Commands
