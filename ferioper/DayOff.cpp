/*
 * Copies the days that fall in a given year to a new list, in their original order.
 */
#include "DayOff.h"

#include <algorithm>
#include <iterator>

TDayOffList DaysOfYear(const TDayOffList& days, int year) {
    if (year == 0) return days;
    TDayOffList ofYear;
    std::copy_if(days.cbegin(), days.cend(), std::back_inserter(ofYear),
                 [year](const TDayOff& day) { return day.day.year() == year; });
    return ofYear;
}
