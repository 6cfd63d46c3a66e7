// One operator's non-working days as iCalendar (RFC 5545), through libical: one all-day VEVENT
// per day (DTSTART and DTEND as dates, the end the day after), the description as its SUMMARY
// (none when empty), a UID made of the operator and the day, shown as free time.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kov::icalendar {

struct Day {
    QDate day;
    QString description;
};

// `stamp` is the DTSTAMP of every event; the same days and stamp give the same bytes. A
// `calendarName` becomes the calendar's X-WR-CALNAME, the title calendar programs show for a
// subscription.
QByteArray writeDays(const QString& operatorCode, const QList<Day>& days, const QDateTime& stamp,
                     const QString& calendarName = QString());

}  // namespace kov::icalendar
