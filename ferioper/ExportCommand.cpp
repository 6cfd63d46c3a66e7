// exportar CODIGO [--ano ANO] [--formato ical|csv] [--arquivo ARQUIVO]: an operator's days, of a
// year or all, as iCalendar or CSV, to the file or to stdout.
#include <QFile>

#include "CommandArguments.h"
#include "Commands.h"
#include "DayFile.h"
#include "OperatorCode.h"
#include "OperatorDirectory.h"
#include "RemoteCalendar.h"
#include "ToolContext.h"

namespace Commands {

namespace {

void WriteOut(const QString& path, const QByteArray& bytes, TConsole& console) {
    QFile file;
    console.out.flush();
    const bool opened = path.isEmpty() ? file.open(stdout, QIODevice::WriteOnly)
                                       : (file.setFileName(path), file.open(QIODevice::WriteOnly));
    if (!opened || file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(
            QStringLiteral("Não foi possível gravar %1: %2")
                .arg(path.isEmpty() ? QStringLiteral("a saída") : path, file.errorString()));
}

}  // namespace

int Export(const TCommandArguments& args, TToolContext& context) {
    const QString code =
        OperatorCode::Stored(QStringLiteral("exportar"), args.Positional().first());
    // The server answers an unknown code with no days, which would export an empty calendar.
    context.OpenGeneralDatabase();
    OperatorDirectory::Known({code});
    const int year = args.IsSet("ano") ? args.Year(args.Value("ano"), 100) : 0;
    const QString path = args.Value("arquivo");
    const TDayFileFormat format =
        DayFile::FormatOf(args.Value("formato"), path, TDayFileFormat::ICalendar);
    const TDayOffList days = DaysOfYear(context.Calendar().Days(code), year);
    WriteOut(path, DayFile::Write(format, code, days), context.Console());
    if (!path.isEmpty())
        context.Console().out << QStringLiteral("%1 dia(s) do operador %2 exportado(s) para %3.\n")
                                     .arg(days.size())
                                     .arg(code, path);
    return 0;
}

}  // namespace Commands
