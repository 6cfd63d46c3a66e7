#include "NationalHolidays.h"

#include <algorithm>
#include <array>

namespace NationalHolidays {

namespace {

struct TFixedHoliday {
    int month;
    int day;
    int fromYear;
    const char* name;
};

// Lei 662/1949 (1 Jan, 1 May, 7 Sep, 15 Nov, 25 Dec), Lei 1.266/1950 (21 Apr), Lei 6.802/1980
// (12 Oct), Lei 14.759/2023 (20 Nov, first observed in 2024). 2 Nov was observed nationally long
// before Lei 10.607/2002 wrote it into Lei 662's list, so it holds over the whole range.
constexpr std::array<TFixedHoliday, 9> kFixed{{
    {1, 1, 1949, "Confraternização Universal"},
    {4, 21, 1950, "Tiradentes"},
    {5, 1, 1949, "Dia do Trabalho"},
    {9, 7, 1949, "Independência do Brasil"},
    {10, 12, 1980, "Nossa Senhora Aparecida"},
    {11, 2, kFirstYear, "Finados"},
    {11, 15, 1949, "Proclamação da República"},
    {11, 20, 2024, "Consciência Negra"},
    {12, 25, 1949, "Natal"},
}};

struct TMovableHoliday {
    int daysFromEaster;
    Optional kind;
    const char* name;
};

constexpr std::array<TMovableHoliday, 4> kMovable{{
    {-48, Optional::Included, "Carnaval"},
    {-47, Optional::Included, "Carnaval"},
    {-2, Optional::Left, "Paixão de Cristo"},
    {60, Optional::Included, "Corpus Christi"},
}};

}  // namespace

QDate EasterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

TDayOffList Of(int year, Optional optional) {
    TDayOffList days;
    for (const TFixedHoliday& fixed : kFixed)
        if (year >= fixed.fromYear)
            days.append({QDate(year, fixed.month, fixed.day), QString::fromUtf8(fixed.name)});
    const QDate easter = EasterSunday(year);
    for (const TMovableHoliday& movable : kMovable)
        if (movable.kind == Optional::Left || optional == Optional::Included)
            days.append({easter.addDays(movable.daysFromEaster), QString::fromUtf8(movable.name)});
    std::sort(days.begin(), days.end(),
              [](const TDayOff& a, const TDayOff& b) { return a.day < b.day; });
    return days;
}

}  // namespace NationalHolidays
