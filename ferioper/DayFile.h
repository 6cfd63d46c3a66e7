// A calendar file of days, iCalendar or CSV: which one a name or a --formato value means, and
// reading and writing either.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "FileEntry.h"

enum class TDayFileFormat { ICalendar, Csv };

namespace DayFile {

// From --formato when given (ical, ics, icalendar, csv), else from the file's extension (.ics,
// .ical, .csv), else the fallback; EUsage for a format it does not know, or for no fallback when
// neither tells.
TDayFileFormat FormatOf(const QString& formatOption, const QString& path,
                        std::optional<TDayFileFormat> fallback);

QByteArray Write(TDayFileFormat format, const QString& operatorCode, const TDayOffList& days);
TFileReading Read(TDayFileFormat format, const QByteArray& bytes);

}  // namespace DayFile
