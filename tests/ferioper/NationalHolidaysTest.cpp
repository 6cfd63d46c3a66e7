// The holiday computation against published dates and the law of each year.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "NationalHolidays.h"

namespace {

using NationalHolidays::Optional;

// Western (Gregorian) Easter Sunday, 1990 to 2030, as the published tables list it.
struct EasterCase {
    // Passed unchanged to QDate, so months count from 1: {2008, 3, 23} is 23 March 2008.
    int year;
    int month;
    int day;
};
// The rows reach from an early Easter, 23 March 2008, to a late one, 24 April 2011, so both months
// and a wide spread of dates are covered.
constexpr EasterCase kEaster[] = {
    {1990, 4, 15}, {1991, 3, 31}, {1992, 4, 19}, {1993, 4, 11}, {1994, 4, 3},  {1995, 4, 16},
    {1996, 4, 7},  {1997, 3, 30}, {1998, 4, 12}, {1999, 4, 4},  {2000, 4, 23}, {2001, 4, 15},
    {2002, 3, 31}, {2003, 4, 20}, {2004, 4, 11}, {2005, 3, 27}, {2006, 4, 16}, {2007, 4, 8},
    {2008, 3, 23}, {2009, 4, 12}, {2010, 4, 4},  {2011, 4, 24}, {2012, 4, 8},  {2013, 3, 31},
    {2014, 4, 20}, {2015, 4, 5},  {2016, 3, 27}, {2017, 4, 16}, {2018, 4, 1},  {2019, 4, 21},
    {2020, 4, 12}, {2021, 4, 4},  {2022, 4, 17}, {2023, 4, 9},  {2024, 3, 31}, {2025, 4, 20},
    {2026, 4, 5},  {2027, 3, 28}, {2028, 4, 16}, {2029, 4, 1},  {2030, 4, 21},
};

// Easter is checked by itself because the movable days in the tables below follow it: Good Friday
// two days before, Carnival 48 and 47 days before, Corpus Christi 60 days after. For 2024, Easter
// on 31 March gives 29/03, 12/02, 13/02 and 30/05. When this test fails along with the others,
// start here.
TEST(NationalHolidaysTest, EasterMatchesThePublishedTable) {
    // EXPECT rather than ASSERT lets the remaining years run after a mismatch, and the streamed
    // year tells which row failed.
    for (const EasterCase& c : kEaster)
        EXPECT_EQ(NationalHolidays::EasterSunday(c.year), QDate(c.year, c.month, c.day)) << c.year;
}

// Flattens a year into one text, a line per day, in the order in which Of returns them. Comparing
// that text checks dates, names, count and order in a single step.
QString Listed(int year, Optional optional) {
    QStringList lines;
    // The space that ends the format is copied as it stands and parts the date from the name; dd
    // and MM pad to two digits, so 1 May reads "01/05 Dia do Trabalho".
    for (const TDayOff& day : NationalHolidays::Of(year, optional))
        lines << day.day.toString("dd/MM ") + day.description;
    // The separator goes between lines and not after the last one, so an expected text must not
    // end in a newline.
    return lines.join('\n');
}

// Whole years as the federal calendars of those years give them.
struct YearCase {
    // Used only in the failure message, to say which rule the row stands for.
    const char* name;
    int year;
    // Left expects a list without Carnival and Corpus Christi; Included expects them among the
    // holidays, in date order.
    Optional optional;
    // Read as UTF-8 because the names carry accents. Adjacent literals join into one text, so each
    // line but the last needs its own \n.
    const char* expected;
};

// Years are picked for the rule they exercise. 2023 and 2024 lie on either side of the first 20
// November; 1990 and 1994 have an election on 3 October and 1996 has none. In 2000 Easter is 23
// April, so Good Friday lands on 21 April and the two names share one line, the fixed holiday's
// first.
const YearCase kYears[] = {
    {"before_black_consciousness_day", 2023, Optional::Left,
     "01/01 Confraternização Universal\n07/04 Paixão de Cristo\n21/04 Tiradentes\n"
     "01/05 Dia do Trabalho\n07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n"
     "02/11 Finados\n15/11 Proclamação da República\n25/12 Natal"},
    {"first_year_of_black_consciousness_day", 2024, Optional::Included,
     "01/01 Confraternização Universal\n12/02 Carnaval\n13/02 Carnaval\n29/03 Paixão de Cristo\n"
     "21/04 Tiradentes\n01/05 Dia do Trabalho\n30/05 Corpus Christi\n"
     "07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n02/11 Finados\n"
     "15/11 Proclamação da República\n20/11 Dia de Zumbi e da Consciência Negra\n25/12 Natal"},
    {"first_year_with_its_general_election_on_a_wednesday", 1990, Optional::Included,
     "01/01 Confraternização Universal\n26/02 Carnaval\n27/02 Carnaval\n13/04 Paixão de Cristo\n"
     "21/04 Tiradentes\n01/05 Dia do Trabalho\n14/06 Corpus Christi\n"
     "07/09 Independência do Brasil\n03/10 Eleições gerais\n12/10 Nossa Senhora Aparecida\n"
     "02/11 Finados\n15/11 Proclamação da República\n25/12 Natal"},
    {"general_election_on_a_monday", 1994, Optional::Left,
     "01/01 Confraternização Universal\n01/04 Paixão de Cristo\n21/04 Tiradentes\n"
     "01/05 Dia do Trabalho\n07/09 Independência do Brasil\n03/10 Eleições gerais\n"
     "12/10 Nossa Senhora Aparecida\n02/11 Finados\n15/11 Proclamação da República\n"
     "25/12 Natal"},
    {"municipal_election_of_1996_is_no_national_holiday", 1996, Optional::Left,
     "01/01 Confraternização Universal\n05/04 Paixão de Cristo\n21/04 Tiradentes\n"
     "01/05 Dia do Trabalho\n07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n"
     "02/11 Finados\n15/11 Proclamação da República\n25/12 Natal"},
    {"good_friday_on_tiradentes_is_one_day_with_both_names", 2000, Optional::Left,
     "01/01 Confraternização Universal\n21/04 Tiradentes; Paixão de Cristo\n"
     "01/05 Dia do Trabalho\n07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n"
     "02/11 Finados\n15/11 Proclamação da República\n25/12 Natal"},
    {"corpus_christi_in_june", 2019, Optional::Included,
     "01/01 Confraternização Universal\n04/03 Carnaval\n05/03 Carnaval\n19/04 Paixão de Cristo\n"
     "21/04 Tiradentes\n01/05 Dia do Trabalho\n20/06 Corpus Christi\n"
     "07/09 Independência do Brasil\n12/10 Nossa Senhora Aparecida\n02/11 Finados\n"
     "15/11 Proclamação da República\n25/12 Natal"},
};

TEST(NationalHolidaysTest, WholeYears) {
    // A missing, extra, renamed or misplaced day changes the text, so one comparison per row is
    // enough.
    for (const YearCase& c : kYears)
        EXPECT_EQ(Listed(c.year, c.optional), QString::fromUtf8(c.expected)) << c.name;
}

// Every date of every year from 1990 to 2035: the holidays, then the optional days (Carnival
// Monday and Tuesday, Corpus Christi). Derived from two independent holiday libraries
// (python-holidays and workalendar, which agree on the fixed days and give Easter's), with what
// the law adds that they lack: the general elections of 3/10/1990 and 3/10/1994 and, from 2024,
// 20 November.
struct DatesCase {
    int year;
    // Dates are parted by single spaces and kept in date order, because the text is compared as it
    // stands with what Dates joins.
    const char* holidays;
    // Kept apart from the holidays so that one row serves both settings of Optional.
    const char* optional;
};

// Good Friday moves around the fixed 21/04: it comes after it in 2011 and coincides with it in
// 2000, whose row therefore has one date fewer than its neighbours. Leap years matter too: Easter
// is day 107 of both 2022 and 2028, yet Carnival Tuesday, day 60, is 01/03 in the first and 29/02
// in the second.
const DatesCase kEveryDate[] = {
    {1990, "01/01 13/04 21/04 01/05 07/09 03/10 12/10 02/11 15/11 25/12", "26/02 27/02 14/06"},
    {1991, "01/01 29/03 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "11/02 12/02 30/05"},
    {1992, "01/01 17/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "02/03 03/03 18/06"},
    {1993, "01/01 09/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "22/02 23/02 10/06"},
    {1994, "01/01 01/04 21/04 01/05 07/09 03/10 12/10 02/11 15/11 25/12", "14/02 15/02 02/06"},
    {1995, "01/01 14/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "27/02 28/02 15/06"},
    {1996, "01/01 05/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "19/02 20/02 06/06"},
    {1997, "01/01 28/03 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "10/02 11/02 29/05"},
    {1998, "01/01 10/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "23/02 24/02 11/06"},
    {1999, "01/01 02/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "15/02 16/02 03/06"},
    {2000, "01/01 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "06/03 07/03 22/06"},
    {2001, "01/01 13/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "26/02 27/02 14/06"},
    {2002, "01/01 29/03 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "11/02 12/02 30/05"},
    {2003, "01/01 18/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "03/03 04/03 19/06"},
    {2004, "01/01 09/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "23/02 24/02 10/06"},
    {2005, "01/01 25/03 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "07/02 08/02 26/05"},
    {2006, "01/01 14/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "27/02 28/02 15/06"},
    {2007, "01/01 06/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "19/02 20/02 07/06"},
    {2008, "01/01 21/03 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "04/02 05/02 22/05"},
    {2009, "01/01 10/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "23/02 24/02 11/06"},
    {2010, "01/01 02/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "15/02 16/02 03/06"},
    {2011, "01/01 21/04 22/04 01/05 07/09 12/10 02/11 15/11 25/12", "07/03 08/03 23/06"},
    {2012, "01/01 06/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "20/02 21/02 07/06"},
    {2013, "01/01 29/03 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "11/02 12/02 30/05"},
    {2014, "01/01 18/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "03/03 04/03 19/06"},
    {2015, "01/01 03/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "16/02 17/02 04/06"},
    {2016, "01/01 25/03 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "08/02 09/02 26/05"},
    {2017, "01/01 14/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "27/02 28/02 15/06"},
    {2018, "01/01 30/03 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "12/02 13/02 31/05"},
    {2019, "01/01 19/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "04/03 05/03 20/06"},
    {2020, "01/01 10/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "24/02 25/02 11/06"},
    {2021, "01/01 02/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "15/02 16/02 03/06"},
    {2022, "01/01 15/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "28/02 01/03 16/06"},
    {2023, "01/01 07/04 21/04 01/05 07/09 12/10 02/11 15/11 25/12", "20/02 21/02 08/06"},
    {2024, "01/01 29/03 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "12/02 13/02 30/05"},
    {2025, "01/01 18/04 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "03/03 04/03 19/06"},
    {2026, "01/01 03/04 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "16/02 17/02 04/06"},
    {2027, "01/01 26/03 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "08/02 09/02 27/05"},
    {2028, "01/01 14/04 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "28/02 29/02 15/06"},
    {2029, "01/01 30/03 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "12/02 13/02 31/05"},
    {2030, "01/01 19/04 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "04/03 05/03 20/06"},
    {2031, "01/01 11/04 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "24/02 25/02 12/06"},
    {2032, "01/01 26/03 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "09/02 10/02 27/05"},
    {2033, "01/01 15/04 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "28/02 01/03 16/06"},
    {2034, "01/01 07/04 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "20/02 21/02 08/06"},
    {2035, "01/01 23/03 21/04 01/05 07/09 12/10 02/11 15/11 20/11 25/12", "05/02 06/02 24/05"},
};

// Like Listed but without names, so a day that carries two of them still counts as one date.
QString Dates(int year, Optional optional) {
    QStringList dates;
    for (const TDayOff& day : NationalHolidays::Of(year, optional))
        dates << day.day.toString("dd/MM");
    return dates.join(' ');
}

TEST(NationalHolidaysTest, EveryDateFrom1990To2035) {
    // The loop visits only the rows that exist, so a deleted year would otherwise go unnoticed.
    // The range is inclusive, hence the + 1: 46 rows.
    ASSERT_EQ(std::size(kEveryDate), 2035u - 1990u + 1u);
    for (const DatesCase& c : kEveryDate) {
        EXPECT_EQ(Dates(c.year, Optional::Left), QString::fromLatin1(c.holidays)) << c.year;
        // The parentheses make split work on the joined text, not on the last piece. The optional
        // dates now stand at the end and must be sorted into place: in 2024, 12/02 and 13/02 move
        // between 01/01 and 29/03.
        QStringList all = (QString::fromLatin1(c.holidays) + ' ' + c.optional).split(' ');
        // "dd/MM" in date order: by month, then day.
        std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) {
            // Builds month then day, so 12/02 becomes "0212" and 01/05 becomes "0105"... compared
            // as written, 01/05 would come first. Zero padding is what lets text order match date
            // order.
            return a.mid(3) + a.left(2) < b.mid(3) + b.left(2);
        });
        // Also proves that Of merges the optional days in date order instead of appending them.
        EXPECT_EQ(Dates(c.year, Optional::Included), all.join(' ')) << c.year;
    }
}

TEST(NationalHolidaysTest, BlackConsciousnessDayOnlyFrom2024) {
    for (int year = NationalHolidays::kFirstYear; year <= 2030; ++year) {
        // Starts afresh for each year; otherwise one hit would count for all later years.
        bool listed = false;
        for (const TDayOff& day : NationalHolidays::Of(year, Optional::Included))
            listed = listed || day.day == QDate(year, 11, 20);
        // Checks both directions: the day must be absent up to 2023 and present from 2024.
        EXPECT_EQ(listed, year >= 2024) << year;
    }
}

TEST(NationalHolidaysTest, EveryNameFitsTheStoredDescription) {
    // Runs well past the tables to meet more coincidences, where joined names grow longer. The
    // limit counts code points, not UTF-8 bytes: "Dia de Zumbi e da Consciência Negra" is 35
    // characters but 36 bytes.
    for (int year = NationalHolidays::kFirstYear; year <= 2100; ++year)
        for (const TDayOff& day : NationalHolidays::Of(year, Optional::Included))
            EXPECT_LE(day.description.toUcs4().size(), 40) << day.description.toStdString();
}

}  // namespace
