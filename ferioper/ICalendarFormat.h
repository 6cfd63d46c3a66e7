// Days as iCalendar (RFC 5545) through libical: one all-day VEVENT per day (DTSTART and DTEND as
// dates, the end the day after), the description as its SUMMARY. The reader takes any such file
// (an event over several days gives each of them, ending the day before DTEND) and refuses, line
// by line, what libical cannot parse, components that do not nest, events with a time of day and
// repeating events.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "FileEntry.h"

namespace ICalendarFormat {

// The operator's code makes each event's UID; stamp is the DTSTAMP of every event.
QByteArray Write(const QString& operatorCode, const TDayOffList& days, const QDateTime& stamp);
TFileReading Read(const QByteArray& bytes);

}  // namespace ICalendarFormat
