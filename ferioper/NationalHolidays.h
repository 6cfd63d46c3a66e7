// Brazil's national holidays of a year, computed by the law of that year: the fixed dates that
// federal law names (each from the year it applies), the general election days that were
// holidays, Good Friday from the date of Easter, and on request the optional days off (pontos
// facultativos) of Carnival and Corpus Christi.
#pragma once

#include "DayOff.h"

namespace NationalHolidays {

// The first year the tool computes; no law it relies on is older than that in effect.
inline constexpr int kFirstYear = 1990;
inline constexpr int kLastYear = 9999;

enum class Optional { Left, Included };

// Easter Sunday of the Gregorian calendar (the anonymous Gregorian computus).
QDate EasterSunday(int year);

// The holidays of the year in date order, one entry a day, each named as it is written to the
// calendar: two holidays on one day share it, their names joined by "; " (every name and every
// such join fits the stored description). The year must lie between kFirstYear and kLastYear.
TDayOffList Of(int year, Optional optional);

}  // namespace NationalHolidays
