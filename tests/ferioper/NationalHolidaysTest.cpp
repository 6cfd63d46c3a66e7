// The holiday computation against published dates.
#include <gtest/gtest.h>

#include "NationalHolidays.h"

namespace {

using NationalHolidays::Optional;

// Western (Gregorian) Easter Sunday, 1990 to 2030, as the published tables list it.
struct EasterCase {
    int year;
    int month;
    int day;
};
constexpr EasterCase kEaster[] = {
    {1990, 4, 15}, {1991, 3, 31}, {1992, 4, 19}, {1993, 4, 11}, {1994, 4, 3},  {1995, 4, 16},
    {1996, 4, 7},  {1997, 3, 30}, {1998, 4, 12}, {1999, 4, 4},  {2000, 4, 23}, {2001, 4, 15},
    {2002, 3, 31}, {2003, 4, 20}, {2004, 4, 11}, {2005, 3, 27}, {2006, 4, 16}, {2007, 4, 8},
    {2008, 3, 23}, {2009, 4, 12}, {2010, 4, 4},  {2011, 4, 24}, {2012, 4, 8},  {2013, 3, 31},
    {2014, 4, 20}, {2015, 4, 5},  {2016, 3, 27}, {2017, 4, 16}, {2018, 4, 1},  {2019, 4, 21},
    {2020, 4, 12}, {2021, 4, 4},  {2022, 4, 17}, {2023, 4, 9},  {2024, 3, 31}, {2025, 4, 20},
    {2026, 4, 5},  {2027, 3, 28}, {2028, 4, 16}, {2029, 4, 1},  {2030, 4, 21},
};

TEST(NationalHolidaysTest, EasterMatchesThePublishedTable) {
    for (const EasterCase& c : kEaster)
        EXPECT_EQ(NationalHolidays::EasterSunday(c.year), QDate(c.year, c.month, c.day)) << c.year;
}

QString Listed(int year, Optional optional) {
    QStringList lines;
    for (const TDayOff& day : NationalHolidays::Of(year, optional))
        lines << day.day.toString("dd/MM ") + day.description;
    return lines.join('\n');
}

// Whole years as the federal calendars of those years give them.
struct YearCase {
    const char* name;
    int year;
    Optional optional;
    const char* expected;
};

const YearCase kYears[] = {
    {"before_black_consciousness_day", 2023, Optional::Left,
     "01/01 Confraternização Universal\n07/04 Paixão de Cristo\n21/04 Tiradentes\n"
     "01/05 Dia do Trabalho\n07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n"
     "02/11 Finados\n15/11 Proclamação da República\n25/12 Natal"},
    {"first_year_of_black_consciousness_day", 2024, Optional::Included,
     "01/01 Confraternização Universal\n12/02 Carnaval\n13/02 Carnaval\n29/03 Paixão de Cristo\n"
     "21/04 Tiradentes\n01/05 Dia do Trabalho\n30/05 Corpus Christi\n"
     "07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n02/11 Finados\n"
     "15/11 Proclamação da República\n20/11 Consciência Negra\n25/12 Natal"},
    {"first_year", 1990, Optional::Included,
     "01/01 Confraternização Universal\n26/02 Carnaval\n27/02 Carnaval\n13/04 Paixão de Cristo\n"
     "21/04 Tiradentes\n01/05 Dia do Trabalho\n14/06 Corpus Christi\n"
     "07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n02/11 Finados\n"
     "15/11 Proclamação da República\n25/12 Natal"},
    {"corpus_christi_in_june", 2019, Optional::Included,
     "01/01 Confraternização Universal\n04/03 Carnaval\n05/03 Carnaval\n19/04 Paixão de Cristo\n"
     "21/04 Tiradentes\n01/05 Dia do Trabalho\n20/06 Corpus Christi\n"
     "07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n02/11 Finados\n"
     "15/11 Proclamação da República\n25/12 Natal"},
};

TEST(NationalHolidaysTest, WholeYears) {
    for (const YearCase& c : kYears)
        EXPECT_EQ(Listed(c.year, c.optional), QString::fromUtf8(c.expected)) << c.name;
}

TEST(NationalHolidaysTest, BlackConsciousnessDayOnlyFrom2024) {
    for (int year = NationalHolidays::kFirstYear; year <= 2030; ++year) {
        bool listed = false;
        for (const TDayOff& day : NationalHolidays::Of(year, Optional::Included))
            listed = listed || day.day == QDate(year, 11, 20);
        EXPECT_EQ(listed, year >= 2024) << year;
    }
}

TEST(NationalHolidaysTest, EveryNameFitsTheStoredDescription) {
    for (const TDayOff& day : NationalHolidays::Of(2024, Optional::Included))
        EXPECT_LE(day.description.size(), 40) << day.description.toStdString();
}

}  // namespace
