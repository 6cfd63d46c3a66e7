// Days as iCalendar (RFC 5545) through libical: one all-day VEVENT per day (DTSTART and DTEND as
// dates, the end the day after), the description as its SUMMARY. The reader takes any such file:
// folded lines joined as octets before they are decoded, an event over several days (DTEND, the
// day after its last, or DURATION in days or weeks) giving each of them, tentative events as any
// other; it skips cancelled events (STATUS:CANCELLED) and counts them for the summary; line
// breaks in a SUMMARY become spaces. It refuses, line by line, what libical cannot parse,
// components that do not nest, events with a time of day and repeating events.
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
