#include "NationalHolidays.h"

#include <algorithm>
#include <array>

namespace NationalHolidays {

namespace {

// One day off of a year: where it falls and its name as written to the calendar.
struct TNamedDay {
    QDate day;
    const char* name;
};

struct TFixedHoliday {
    int month;
    int day;
    int fromYear;
    const char* name;
};

// Lei 662/1949 (1 Jan, 1 May, 7 Sep, 15 Nov, 25 Dec), Lei 1.266/1950 (21 Apr), Lei 6.802/1980
// (12 Oct), Lei 14.759/2023 (20 Nov, first observed in 2024; the law's name, "Dia Nacional de
// Zumbi e da Consciência Negra", has 44 characters, over the 40 a description holds). 2 Nov was
// observed nationally long before Lei 10.607/2002 wrote it into Lei 662's list, so it holds over
// the whole range.
constexpr std::array<TFixedHoliday, 9> kFixed{{
    {1, 1, 1949, "Confraternização Universal"},
    {4, 21, 1950, "Tiradentes"},
    {5, 1, 1949, "Dia do Trabalho"},
    {9, 7, 1949, "Independência do Brasil"},
    {10, 12, 1980, "Nossa Senhora Aparecida"},
    {11, 2, kFirstYear, "Finados"},
    {11, 15, 1949, "Proclamação da República"},
    {11, 20, 2024, "Dia de Zumbi e da Consciência Negra"},
    {12, 25, 1949, "Natal"},
}};

// General elections on the date the Constitution fixed (ninety days before the mandates ended,
// that is 3 October) were national holidays: Lei 1.266/1950 art. 1 and the electoral code, Lei
// 4.737/1965 art. 380. Their second rounds fell on 15 November, a holiday already. From EC
// 16/1997 on elections are held on Sundays, and Lei 10.607/2002 revoked Lei 1.266. The municipal
// elections of 3/10/1992 and 3/10/1996 are not listed: ordinary laws dated them (Lei 8.214/1991,
// Lei 9.100/1995), and they were not general elections (docs/ferioper.md gives the reasoning).
constexpr std::array<int, 2> kGeneralElectionYears{1990, 1994};
constexpr const char* kGeneralElectionName = "Eleições gerais";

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

// The days of the year in date order; two holidays on one day (Good Friday on 21 April in 2000)
// stay two entries, fixed before movable.
QList<TNamedDay> NamedDays(int year, Optional optional) {
    QList<TNamedDay> days;
    for (const TFixedHoliday& fixed : kFixed)
        if (year >= fixed.fromYear) days.append({QDate(year, fixed.month, fixed.day), fixed.name});
    if (std::find(kGeneralElectionYears.cbegin(), kGeneralElectionYears.cend(), year) !=
        kGeneralElectionYears.cend())
        days.append({QDate(year, 10, 3), kGeneralElectionName});
    const QDate easter = EasterSunday(year);
    for (const TMovableHoliday& movable : kMovable)
        if (movable.kind == Optional::Left || optional == Optional::Included)
            days.append({easter.addDays(movable.daysFromEaster), movable.name});
    std::stable_sort(days.begin(), days.end(),
                     [](const TNamedDay& a, const TNamedDay& b) { return a.day < b.day; });
    return days;
}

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
    for (const TNamedDay& named : NamedDays(year, optional)) {
        const QString name = QString::fromUtf8(named.name);
        if (!days.isEmpty() && days.last().day == named.day)
            days.last().description += QStringLiteral("; ") + name;
        else
            days.append({named.day, name});
    }
    return days;
}

}  // namespace NationalHolidays
