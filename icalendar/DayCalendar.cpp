/*
 * Turns a list of days into the bytes of one iCalendar file. writeDays sets up the calendar and
 * its header properties, converts the stamp once, and adds the component that event builds for
 * each day. libical's tree owns whatever is added to it, so freeing the root frees the events and
 * properties too.
 */
#include "DayCalendar.h"

#include <libical/ical.h>

#include <memory>

namespace kov::icalendar {

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Starting from the null date keeps the value marked as a date without a time, so 1 May 2025 is
// written as 20250501.
icaltimetype dateValue(QDate day) {
    icaltimetype value = icaltime_null_date();
    value.year = day.year();
    value.month = day.month();
    value.day = day.day();
    return value;
}

Component event(const QString& operatorCode, const Day& day, const icaltimetype& stamp) {
    // Operator 12 on 1 May 2025 gives 12-20250501@kov13000. The description takes no part, so
    // rewording a day keeps its UID.
    const QByteArray uid =
        QStringLiteral("%1-%2@kov13000").arg(operatorCode, day.day.toString("yyyyMMdd")).toUtf8();
    const QByteArray summary = day.description.toUtf8();
    Component vevent(icalcomponent_new_vevent());
    icalcomponent_add_property(vevent.get(), icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(vevent.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(vevent.get(), icalproperty_new_dtstart(dateValue(day.day)));
    // The end date is exclusive: 31 December 2025 ends on 20260101, with addDays carrying the
    // month and year.
    icalcomponent_add_property(vevent.get(), icalproperty_new_dtend(dateValue(day.day.addDays(1))));
    if (!summary.isEmpty())
        icalcomponent_add_property(vevent.get(), icalproperty_new_summary(summary.constData()));
    icalcomponent_add_property(vevent.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return vevent;
}

}  // namespace

QByteArray writeDays(const QString& operatorCode, const QList<Day>& days, const QDateTime& stamp,
                     const QString& calendarName) {
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//KOV13000//kov_ferioper//PT-BR"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    if (!calendarName.isEmpty()) {
        icalproperty* name = icalproperty_new_x(calendarName.toUtf8().constData());
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(calendar.get(), name);
    }
    // Seconds since the epoch are independent of time zone, so the stamp comes out in UTC whatever
    // zone it was given in.
    const icaltimetype utcStamp =
        icaltime_from_timet_with_zone(stamp.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    // release hands each event to the calendar; if the pointer kept it, the event would be freed
    // twice.
    for (const Day& day : days)
        icalcomponent_add_component(calendar.get(), event(operatorCode, day, utcStamp).release());
    // The _r variant returns a buffer that the caller owns, so it is copied before being freed.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

}  // namespace kov::icalendar
