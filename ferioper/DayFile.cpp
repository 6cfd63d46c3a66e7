/*
 * Chooses between the two file formats and forwards to the writer or reader of the chosen one.
 * FormatOf settles the enum value, or throws EUsage, and Write and Read then branch on that value
 * alone.
 */
#include "DayFile.h"

#include <QDateTime>
#include <QFileInfo>

#include "CommandArguments.h"
#include "CsvFormat.h"
#include "ICalendarFormat.h"

namespace DayFile {

namespace {

std::optional<TDayFileFormat> Named(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("ical") || lower == QLatin1String("ics") ||
        lower == QLatin1String("icalendar"))
        return TDayFileFormat::ICalendar;
    if (lower == QLatin1String("csv")) return TDayFileFormat::Csv;
    return std::nullopt;
}

}  // namespace

TDayFileFormat FormatOf(const QString& formatOption, const QString& path,
                        std::optional<TDayFileFormat> fallback) {
    if (!formatOption.isEmpty()) {
        // An unknown option throws even when the extension is a known one, so "xls" with
        // "dias.csv" is an error.
        if (const auto format = Named(formatOption)) return *format;
        throw EUsage(
            QStringLiteral("Formato desconhecido: %1 (use ical ou csv).").arg(formatOption));
    }
    // suffix() is what follows the last dot: "dias.2025.ICS" gives "ICS", which Named lowercases.
    // An empty path has none and goes to the fallback.
    if (const auto format = Named(QFileInfo(path).suffix())) return *format;
    if (fallback) return *fallback;
    throw EUsage(
        QStringLiteral("Não sei o formato de %1: use --formato ical ou --formato csv.").arg(path));
}

QByteArray Write(TDayFileFormat format, const QString& operatorCode, const TDayOffList& days) {
    if (format == TDayFileFormat::Csv) return CsvFormat::Write(days);
    return ICalendarFormat::Write(operatorCode, days, QDateTime::currentDateTimeUtc());
}

TFileReading Read(TDayFileFormat format, const QByteArray& bytes) {
    return format == TDayFileFormat::Csv ? CsvFormat::Read(bytes) : ICalendarFormat::Read(bytes);
}

}  // namespace DayFile
